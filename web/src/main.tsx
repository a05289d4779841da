import { render } from 'preact';
import { ConsoleRoot } from './shell/ConsoleRoot';
import './shell/theme.css';
import './shell/vocabulary.css';

const root = document.getElementById('root');
if (root) render(<ConsoleRoot />, root);

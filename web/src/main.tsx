import { render } from 'preact';
import { StartScreen } from './shell/StartScreen';
import './shell/theme.css';
import './shell/start.css';
import './shell/vocabulary.css';

const root = document.getElementById('app');
if (root) render(<StartScreen />, root);

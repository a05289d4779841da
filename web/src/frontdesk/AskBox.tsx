import { useState } from 'preact/hooks';
import { BrandMark } from '../shell/BrandMark';

const suggestions = ['Who should I call first?', 'Is anything wrong?', 'What happened recently?'];

/** A question for the Ask screen: typed, or one of the suggestions. */
export function AskBox({ onAsk }: { onAsk: (question: string) => void }) {
  const [text, setText] = useState('');
  const question = text.trim();

  return (
    <form
      class="ask-box"
      aria-label="Ask ORVIK"
      onSubmit={(event) => {
        event.preventDefault();
        if (question) onAsk(question);
      }}
    >
      <div class="ask-row">
        <BrandMark size={24} />
        <input
          type="text"
          maxLength={1000}
          aria-label="Ask ORVIK a question"
          placeholder="Ask ORVIK anything about today"
          value={text}
          onInput={(event) => setText(event.currentTarget.value)}
        />
        <button type="submit" class="button primary" disabled={!question}>
          Ask
        </button>
      </div>
      <div class="ask-chips">
        {suggestions.map((suggestion) => (
          <button type="button" class="chip" key={suggestion} onClick={() => onAsk(suggestion)}>
            {suggestion}
          </button>
        ))}
      </div>
    </form>
  );
}

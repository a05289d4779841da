import { useEffect, useState } from 'preact/hooks';
import { api } from '../api';
import type { SetupProgress } from './records';
import { openSetup, setupPercent } from './setupProgress';

/** The set-up checklist, loaded once each time Today opens; hidden when it fails or all is done. */
export function SetupPanel() {
  const [progress, setProgress] = useState<SetupProgress | null>(null);

  useEffect(() => {
    let open = true;
    api.onboarding().then(
      (answer) => open && setProgress(openSetup(answer)),
      () => undefined,
    );
    return () => {
      open = false;
    };
  }, []);

  return progress ? <SetupChecklist progress={progress} /> : null;
}

export function SetupChecklist({ progress }: { progress: SetupProgress }) {
  const percent = setupPercent(progress);
  const next = progress.steps.find((step) => step.id === progress.next);
  return (
    <section class="panel setup" aria-labelledby="setup-heading">
      <div class="panel-head">
        <h2 id="setup-heading">Get set up</h2>
        <span class="muted">
          <span class="figure">{progress.done}</span> of <span class="figure">{progress.total}</span> done
        </span>
      </div>
      <div
        class="setup-bar"
        role="progressbar"
        aria-label="Set-up progress"
        aria-valuemin={0}
        aria-valuemax={progress.total}
        aria-valuenow={progress.done}
      >
        <span style={{ width: `${percent}%` }} />
      </div>
      {next && (
        <div class="setup-next">
          <div>
            <p class="eyebrow">Next</p>
            <p class="setup-next-title">{next.title}</p>
            <p class="muted">{next.detail}</p>
          </div>
          <a class="button primary" href={`#${next.screen}`}>
            Start
          </a>
        </div>
      )}
      <ol class="setup-steps">
        {progress.steps.map((step) => (
          <li key={step.id} class={step.done ? 'done' : step.id === progress.next ? 'next' : undefined}>
            {step.done ? (
              <>
                <span class="setup-check" aria-hidden="true">
                  ✓
                </span>
                <span class="visually-hidden">Done: </span>
                {step.title}
              </>
            ) : (
              <a href={`#${step.screen}`} aria-current={step.id === progress.next ? 'step' : undefined}>
                {step.title}
              </a>
            )}
          </li>
        ))}
      </ol>
      <p class="setup-foot muted">About ten minutes in all. Nothing is sent or charged while you set up.</p>
    </section>
  );
}

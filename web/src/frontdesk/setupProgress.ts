import type { SetupProgress, SetupStep } from './records';

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;
const text = (value: unknown) => (typeof value === 'string' ? value : '');

function readStep(value: unknown): SetupStep | null {
  if (!isRecord(value) || typeof value.id !== 'string') return null;
  return {
    id: value.id,
    title: text(value.title),
    detail: text(value.detail),
    screen: text(value.screen),
    done: value.done === true,
  };
}

/** The set-up checklist worth showing, or nothing once every step is done or the answer makes no sense. */
export function openSetup(answer: unknown): SetupProgress | null {
  if (!isRecord(answer)) return null;
  const { done, total } = answer;
  if (typeof done !== 'number' || typeof total !== 'number' || total <= 0 || done >= total) return null;
  const steps = Array.isArray(answer.steps) ? answer.steps.map(readStep).filter((step) => step !== null) : [];
  return { done, total, next: typeof answer.next === 'string' ? answer.next : null, steps };
}

/** How full the progress bar is, as a whole percentage. */
export function setupPercent(progress: Pick<SetupProgress, 'done' | 'total'>): number {
  return Math.round((progress.done / progress.total) * 100);
}

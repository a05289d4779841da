import { countPhrase } from '../shell/formats';
import { stageCount } from './pipeline';
import type { PipelineStage } from './records';

/** The day in one sentence: what waits for the person matters most. */
export function heroLine(pipeline: readonly PipelineStage[]): string {
  const calls = stageCount(pipeline, 'calls');
  if (calls === 0) return 'Ready for your first call.';
  const waiting = stageCount(pipeline, 'waiting');
  const needs = stageCount(pipeline, 'needs');
  const rest =
    waiting > 0 ? `${waiting} waiting for you.` : needs > 0 ? `${needs} need a follow-up.` : 'All handled.';
  return `${countPhrase(calls, 'call')}. ${rest}`;
}

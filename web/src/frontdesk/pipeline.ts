import type { PipelineStage } from './records';

/** The count of a stage; a stage the service left out counts as 0. */
export function stageCount(pipeline: readonly PipelineStage[], stage: string): number {
  return pipeline.find((entry) => entry.stage === stage)?.count ?? 0;
}

export interface PipelineBar extends PipelineStage {
  /** Filled width of the bar, 0 to 100. */
  percent: number;
  highlighted: boolean;
}

/** The stages in service order with their bars; nothing when every count is 0. */
export function pipelineBars(pipeline: readonly PipelineStage[]): PipelineBar[] {
  if (!pipeline.some((entry) => entry.count > 0)) return [];
  const largest = Math.max(1, ...pipeline.map((entry) => entry.count));
  return pipeline.map((entry) => ({
    ...entry,
    percent: (entry.count / largest) * 100,
    highlighted: entry.stage === 'waiting' && entry.count > 0,
  }));
}

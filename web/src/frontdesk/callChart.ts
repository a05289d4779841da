/** The geometry of the day's call chart, in units of an image 120 high and as wide as its container. */
import { formatTime } from '../shell/formats';
import { callOutcomeLabel } from '../shell/labels';
import type { StripCall } from './records';

export const CHART_HEIGHT = 120;
export const AXIS_Y = 84;
export const FIRST_WIDTH = 760;
const MIN_WIDTH = 280;
const EDGE = 12;
const GAP = 14;
const MINUTE = 60_000;
const HOUR = 60 * MINUTE;

const hourFormat = new Intl.DateTimeFormat('en-NZ', { hour: 'numeric' });

export interface Span {
  start: number;
  end: number;
}

export interface ChartLabel {
  x: number;
  anchor: 'start' | 'middle' | 'end';
  text: string;
}

export interface ChartMark {
  id: string;
  x: number;
  /** Top of the stem. */
  top: number;
  radius: number;
  level: string | null;
  tooltip: string;
}

/** The drawn width: the container's, at least 280; 760 until it has been measured. */
export function chartWidth(measured: number | null): number {
  return measured === null ? FIRST_WIDTH : Math.max(MIN_WIDTH, measured);
}

/** The calls with a margin either side, never shorter than two hours. */
export function chartSpan(times: readonly number[]): Span {
  const first = Math.min(...times);
  const last = Math.max(...times);
  const margin = Math.max(0.08 * (last - first), 30 * MINUTE);
  if (last - first + 2 * margin >= 2 * HOUR) return { start: first - margin, end: last + margin };
  const middle = (first + last) / 2;
  return { start: middle - HOUR, end: middle + HOUR };
}

export function timeX(time: number, span: Span, width: number): number {
  return EDGE + ((time - span.start) / (span.end - span.start)) * (width - 2 * EDGE);
}

/** Each call at its time, at least 14 units right of the one before; the row moves left to stay inside. */
export function placeCalls(times: readonly number[], span: Span, width: number): number[] {
  const xs: number[] = [];
  for (const time of times) {
    const x = timeX(time, span, width);
    xs.push(xs.length === 0 ? x : Math.max(x, xs[xs.length - 1] + GAP));
  }
  const overshoot = xs.length === 0 ? 0 : xs[xs.length - 1] - (width - EDGE);
  return overshoot > 0 ? xs.map((x) => x - overshoot) : xs;
}

/** Three labels on a narrow chart, five otherwise; whole hours once the span reaches six hours. */
export function timeLabels(span: Span, width: number): ChartLabel[] {
  const count = width < 520 ? 3 : 5;
  const text = (time: number) =>
    span.end - span.start < 6 * HOUR ? formatTime(new Date(time).toISOString()) : hourFormat.format(time);
  return Array.from({ length: count }, (_, i) => {
    const time = span.start + (i / (count - 1)) * (span.end - span.start);
    if (i === 0) return { x: 0, anchor: 'start', text: text(time) };
    if (i === count - 1) return { x: width, anchor: 'end', text: text(time) };
    return { x: EDGE + (i / (count - 1)) * (width - 2 * EDGE), anchor: 'middle', text: text(time) };
  });
}

export function callTooltip(call: StripCall): string {
  return `${formatTime(call.at)} ${call.contact ?? 'Unknown caller'}: ${callOutcomeLabel(call.outcome)}`;
}

/** The stems and dots of the strip's calls, in list order. */
export function chartMarks(strip: readonly StripCall[], width: number): ChartMark[] {
  if (strip.length === 0) return [];
  const times = strip.map((call) => Date.parse(call.at));
  const xs = placeCalls(times, chartSpan(times), width);
  return strip.map((call, i) => ({
    id: call.id,
    x: xs[i],
    top: AXIS_Y - (call.level ? 62 : 26),
    radius: call.level === 'hot' ? 6 : 4.5,
    level: call.level,
    tooltip: callTooltip(call),
  }));
}

/** The chart's accessible name; the word stays "calls" even for one. */
export function chartName(count: number, window: { start: string; end: string }): string {
  return `${count} calls between ${formatTime(window.start)} and ${formatTime(window.end)}`;
}

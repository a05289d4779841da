import { describe, expect, it } from 'vitest';
import {
  AXIS_Y,
  callTooltip,
  chartMarks,
  chartName,
  chartSpan,
  chartWidth,
  placeCalls,
  timeLabels,
  timeX,
} from './callChart';
import type { StripCall } from './records';

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
/** A local time on 15 December 2026 in New Zealand (UTC+13). */
const at = (clock: string) => `2026-12-15T${clock}+13:00`;
const ms = (clock: string) => Date.parse(at(clock));
const call = (clock: string, level: StripCall['level'] = null, contact: string | null = 'Aroha'): StripCall => ({
  id: clock,
  at: at(clock),
  contact,
  outcome: 'booked',
  level,
});

describe('chartWidth', () => {
  it.each([
    [null, 760],
    [100, 280],
    [280, 280],
    [640.5, 640.5],
  ])('measured %s draws %f wide', (measured, width) => expect(chartWidth(measured)).toBe(width));
});

describe('chartSpan', () => {
  it.each([
    ['one call: two hours centred on it', ['10:00:00'], ms('09:00:00'), ms('11:00:00')],
    ['calls in one minute: two hours centred on their middle', ['10:00:00', '10:01:00'], ms('09:00:30'), ms('11:00:30')],
    ['an hour apart still makes two hours', ['10:00:00', '11:00:00'], ms('09:30:00'), ms('11:30:00')],
    ['half-hour margins', ['08:00:00', '14:00:00'], ms('07:30:00'), ms('14:30:00')],
    ['8 % margins on a long day', ['00:00:00', '20:00:00'], ms('00:00:00') - 96 * MINUTE, ms('20:00:00') + 96 * MINUTE],
  ])('%s', (_, clocks, start, end) => expect(chartSpan(clocks.map(ms))).toEqual({ start, end }));
});

describe('placeCalls', () => {
  it('puts one call in the middle of the chart', () => {
    const times = [ms('10:00:00')];
    expect(placeCalls(times, chartSpan(times), 760)).toEqual([380]);
  });

  it('maps the span onto the chart between the 12-unit edges', () => {
    const span = { start: 0, end: 4 * HOUR };
    expect([0, HOUR, 4 * HOUR].map((t) => timeX(t, span, 524))).toEqual([12, 137, 512]);
  });

  it('spreads many calls in one minute 14 units apart and shifts the row left to stay inside', () => {
    const times = Array.from({ length: 20 }, (_, i) => ms('10:00:00') + i * 3000);
    const xs = placeCalls(times, chartSpan(times), 280);
    expect(xs[19]).toBeCloseTo(268, 9);
    expect(xs[0]).toBeCloseTo(268 - 19 * 14, 9);
    xs.slice(1).forEach((x, i) => expect(x - xs[i]).toBeCloseTo(14, 9));
  });

  it('spreads without shifting when the row fits', () => {
    const times = Array.from({ length: 5 }, (_, i) => ms('10:00:00') + i * 1000);
    const span = chartSpan(times);
    const xs = placeCalls(times, span, 760);
    expect(xs[0]).toBe(timeX(times[0], span, 760));
    expect(xs).toEqual([0, 14, 28, 42, 56].map((step) => xs[0] + step));
  });

  it('keeps calls further apart than 14 units where their times put them', () => {
    const times = [ms('08:00:00'), ms('08:00:10'), ms('14:00:00')];
    const span = chartSpan(times);
    const xs = placeCalls(times, span, 760);
    expect(xs[1]).toBe(xs[0] + 14);
    expect(xs[2]).toBe(timeX(times[2], span, 760));
  });
});

describe('timeLabels', () => {
  const twoHours = chartSpan([ms('10:00:00')]);

  it('five clock times on a wide chart, the first and last against the edges', () => {
    expect(timeLabels(twoHours, 760)).toEqual([
      { x: 0, anchor: 'start', text: '9:00 am' },
      { x: 196, anchor: 'middle', text: '9:30 am' },
      { x: 380, anchor: 'middle', text: '10:00 am' },
      { x: 564, anchor: 'middle', text: '10:30 am' },
      { x: 760, anchor: 'end', text: '11:00 am' },
    ]);
  });

  it.each([
    [280, 3],
    [519, 3],
    [520, 5],
  ])('a chart %i wide has %i labels', (width, count) => expect(timeLabels(twoHours, width)).toHaveLength(count));

  it('three labels on a narrow chart', () => {
    expect(timeLabels(twoHours, 400)).toEqual([
      { x: 0, anchor: 'start', text: '9:00 am' },
      { x: 200, anchor: 'middle', text: '10:00 am' },
      { x: 400, anchor: 'end', text: '11:00 am' },
    ]);
  });

  it.each([
    ['under six hours: clock times', ['08:00:00', '12:00:00'], ['7:30 am', '8:45 am', '10:00 am', '11:15 am', '12:30 pm']],
    ['exactly six hours: whole hours', ['08:00:00', '13:00:00'], ['7 am', '9 am', '10 am', '12 pm', '1 pm']],
    ['seven hours: whole hours', ['08:00:00', '14:00:00'], ['7 am', '9 am', '11 am', '12 pm', '2 pm']],
  ])('%s', (_, clocks, texts) => {
    expect(timeLabels(chartSpan(clocks.map(ms)), 760).map((label) => label.text)).toEqual(texts);
  });
});

describe('chartMarks', () => {
  it('draws nothing for no calls', () => expect(chartMarks([], 760)).toEqual([]));

  it.each([
    ['hot', AXIS_Y - 62, 6],
    ['warm', AXIS_Y - 62, 4.5],
    ['cold', AXIS_Y - 62, 4.5],
    [null, AXIS_Y - 26, 4.5],
  ] as const)('a %s call', (level, top, radius) => {
    const [mark] = chartMarks([call('10:00:00', level)], 760);
    expect(mark).toMatchObject({ x: 380, top, radius, level });
  });

  it('places the calls in list order', () => {
    const marks = chartMarks([call('09:00:00'), call('09:00:01'), call('12:00:00')], 760);
    expect(marks.map((mark) => mark.id)).toEqual(['09:00:00', '09:00:01', '12:00:00']);
    expect(marks[1].x - marks[0].x).toBe(14);
  });
});

describe('callTooltip', () => {
  it.each([
    [call('09:05:00', 'hot', 'Aroha'), '9:05 am Aroha: Booked'],
    [call('14:30:00', null, null), '2:30 pm Unknown caller: Booked'],
    [{ ...call('14:30:00'), outcome: 'voicemail_left' }, '2:30 pm Aroha: voicemail left'],
  ])('%#', (strip, tooltip) => expect(callTooltip(strip)).toBe(tooltip));
});

describe('chartName', () => {
  it.each([
    [1, '1 calls between 9:00 am and 5:30 pm'],
    [12, '12 calls between 9:00 am and 5:30 pm'],
  ])('%i calls', (count, name) =>
    expect(chartName(count, { start: at('09:00:00'), end: at('17:30:00') })).toBe(name),
  );
});

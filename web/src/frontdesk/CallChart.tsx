import { useLayoutEffect, useRef, useState } from 'preact/hooks';
import { AXIS_Y, CHART_HEIGHT, chartMarks, chartName, chartWidth, timeLabels, chartSpan } from './callChart';
import type { StripCall } from './records';

export interface CallChartProps {
  strip: StripCall[];
  window: { start: string; end: string };
}

/** The colour class of a call: hot, warm or cold, else the no-follow-up colour. */
export function levelClass(level: string | null): string {
  return level === 'hot' || level === 'warm' || level === 'cold' ? `level-${level}` : 'level-none';
}

/** The day's calls as stems on a time axis, redrawn whenever its container changes width. */
export function CallChart({ strip, window: span }: CallChartProps) {
  const frame = useRef<HTMLDivElement>(null);
  const [measured, setMeasured] = useState<number | null>(null);

  useLayoutEffect(() => {
    const element = frame.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      if (entry) setMeasured(entry.contentRect.width);
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const width = chartWidth(measured);
  const marks = chartMarks(strip, width);
  const labels = timeLabels(chartSpan(strip.map((call) => Date.parse(call.at))), width);

  return (
    <div class="call-chart" ref={frame}>
      <svg
        role="img"
        aria-label={chartName(strip.length, span)}
        width={width}
        height={CHART_HEIGHT}
        viewBox={`0 0 ${width} ${CHART_HEIGHT}`}
      >
        <line class="chart-axis" x1={0} x2={width} y1={AXIS_Y} y2={AXIS_Y} stroke-width={1.5} />
        {marks.map((mark) => (
          <g key={mark.id} class={`chart-mark ${levelClass(mark.level)}`}>
            <title>{mark.tooltip}</title>
            <line x1={mark.x} x2={mark.x} y1={AXIS_Y} y2={mark.top} stroke-width={2} />
            <circle cx={mark.x} cy={mark.top} r={mark.radius} />
          </g>
        ))}
        {labels.map((label) => (
          <text key={label.x} class="chart-label" x={label.x} y={114} text-anchor={label.anchor} font-size={12}>
            {label.text}
          </text>
        ))}
      </svg>
    </div>
  );
}

/** How full the call-minutes meter is, 0 to 100; empty when the plan includes no minutes. */
export function meterPercent(used: number | undefined, minutes: number | undefined): number {
  if (!minutes || minutes <= 0) return 0;
  return Math.min(100, Math.max(0, ((used ?? 0) / minutes) * 100));
}

import { describe, expect, it } from 'vitest';
import { teamRows } from './teamRows';

const stages = (counts: Record<string, number>) =>
  Object.entries(counts).map(([stage, count]) => ({ stage, label: stage, count }));
const stripCall = (at: string) => ({ id: at, at, contact: null, outcome: 'booked', level: null });

describe('teamRows', () => {
  it('reads a quiet day', () => {
    expect(teamRows({ pipeline: [], strip: [] }).map((row) => [row.name, row.role, row.icon, row.status, row.emphasised])).toEqual([
      ['Front desk', 'Receptionist', 'brask', 'Waiting for the first call', false],
      ['Follow-up writer', 'Your team', 'zanter', '0 follow-ups drafted', false],
      ['You', 'Approvals', 'review', 'Nothing waiting', false],
    ]);
  });

  it.each([
    [{ calls: 1, drafted: 1, waiting: 1 }, ['1 call, last at 4:15 pm', '1 follow-up drafted', '1 waiting for your OK'], true],
    [{ calls: 6, drafted: 3, waiting: 0 }, ['6 calls, last at 4:15 pm', '3 follow-ups drafted', 'Nothing waiting'], false],
  ])('%o', (counts, statuses, emphasised) => {
    const rows = teamRows({
      pipeline: stages(counts),
      strip: [stripCall('2026-12-15T09:00:00+13:00'), stripCall('2026-12-15T16:15:00+13:00')],
    });
    expect(rows.map((row) => row.status)).toEqual(statuses);
    expect(rows[2].emphasised).toBe(emphasised);
  });
});

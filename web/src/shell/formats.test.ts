import { describe, expect, it } from 'vitest';
import { countPhrase, formatDateTime, formatTime, formatWaiting, moneyText } from './formats';

describe('dates and times in New Zealand', () => {
  it.each([
    ['2026-12-14T20:05:00Z', '9:05 am', '15 Dec, 9:05 am'], // summer time, UTC+13
    ['2026-06-15T03:30:00Z', '3:30 pm', '15 Jun, 3:30 pm'], // winter, UTC+12
    ['2026-12-15T11:00:00+13:00', '11:00 am', '15 Dec, 11:00 am'],
    ['2026-12-31T11:59:00Z', '12:59 am', '1 Jan, 12:59 am'],
  ])('%s', (timestamp, time, dateTime) => {
    expect(formatTime(timestamp)).toBe(time);
    expect(formatDateTime(timestamp)).toBe(dateTime);
  });
});

describe('formatWaiting', () => {
  it.each([
    [0, 'under an hour'],
    [0.5, 'under an hour'],
    [1, '1 h'],
    [47.9, '47 h'],
    [48, '2 days'],
    [71, '2 days'],
    [72, '3 days'],
  ])('%f hours is %s', (hours, text) => expect(formatWaiting(hours)).toBe(text));
});

describe('countPhrase', () => {
  it.each([
    [0, 'call', undefined, '0 calls'],
    [1, 'call', undefined, '1 call'],
    [2, 'call', undefined, '2 calls'],
    [1, 'follow-up', undefined, '1 follow-up'],
    [3, 'follow-up', undefined, '3 follow-ups'],
    [2, 'person', 'people', '2 people'],
    [1, 'person', 'people', '1 person'],
  ])('%i %s', (count, singular, plural, text) => expect(countPhrase(count, singular, plural)).toBe(text));
});

describe('moneyText', () => {
  it.each([
    [123450, '$1,234.50'],
    [0, '$0.00'],
    [5, '$0.05'],
    [100000000, '$1,000,000.00'],
  ])('%i cents is %s', (cents, text) => expect(moneyText(cents)).toBe(text));
});

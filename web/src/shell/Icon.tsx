import type { JSX } from 'preact';

/** Six short rays around a circle. */
const rays = [90, 30, -30, -90, -150, 150]
  .map((degrees) => {
    const [x, y] = [Math.cos((degrees * Math.PI) / 180), -Math.sin((degrees * Math.PI) / 180)];
    const point = (r: number) => `${(8 + r * x).toFixed(2)} ${(8 + r * y).toFixed(2)}`;
    return `M${point(4.6)}L${point(6.6)}`;
  })
  .join('');

const calendar = (
  <>
    <rect x="2.5" y="3.5" width="11" height="10" rx="1.5" />
    <path d="M2.5 6.5h11M5.5 2v3M10.5 2v3" />
  </>
);

/** Line drawings on a 16-unit square. */
const drawings = {
  today: calendar,
  review: (
    <>
      <rect x="2" y="4" width="12" height="8.5" rx="1.5" />
      <path d="M2.5 5 8 9l5.5-4" />
    </>
  ),
  calls: (
    <path d="M4 2.5h2l1 3-1.5 1a7 7 0 0 0 3.5 3.5l1-1.5 3 1v2a1.5 1.5 0 0 1-1.5 1.5A10.5 10.5 0 0 1 2.5 4 1.5 1.5 0 0 1 4 2.5z" />
  ),
  activity: <path d="M1.5 8h3l2-4.5 3 9 2-4.5h3" />,
  settings: (
    <>
      <circle cx="8" cy="8" r="2.5" />
      <path d={rays} />
    </>
  ),
  menu: <path d="M2.5 4h11M2.5 8h11M2.5 12h11" />,
  approve: <path d="M3 8.5 6.5 12 13 4.5" />,
  core: (
    <>
      <path d="M2.5 3.5h11v7.5h-6l-3 2.5V11h-2z" />
      <path d="M5 6h6M5 8.5h4" />
    </>
  ),
  send: <path d="M2.5 8H13M9 4l4 4-4 4" />,
  brask: (
    <>
      <path d="M3 9.5V8a5 5 0 0 1 10 0v1.5" />
      <rect x="2.5" y="9" width="2.5" height="4" rx="1" />
      <rect x="11" y="9" width="2.5" height="4" rx="1" />
      <path d="M12.5 13c0 1-1.2 1.5-3 1.5" />
    </>
  ),
  zanter: (
    <>
      <circle cx="8" cy="5.5" r="2.5" />
      <path d="M3 13.5a5 5 0 0 1 10 0" />
    </>
  ),
  bookings: (
    <>
      {calendar}
      <path d="M5.5 10 7.3 11.8 10.5 8.6" />
    </>
  ),
  practice: (
    <>
      <path d="M8 2.5c3.3 0 6 2.1 6 4.8S11.3 12 8 12c-.7 0-1.4-.1-2-.3L3 13.5l.8-2.7C2.7 9.9 2 8.7 2 7.3 2 4.6 4.7 2.5 8 2.5z" />
      <path d="M5.5 6.3h5M5.5 8.5h3" />
    </>
  ),
  office: (
    <>
      <path d="M4 1.5h5.5l3 3v10H4z" />
      <path d="M9.5 1.5v3h3M6 8h4.5M6 10.5h4.5" />
    </>
  ),
  redteam: (
    <>
      <path d="M8 1.5l5 2v4c0 3.2-2.1 5.6-5 7-2.9-1.4-5-3.8-5-7v-4z" />
      <path d="M5.5 8 7.3 9.8 10.5 6.5" />
    </>
  ),
  refresh: (
    <>
      <path d="M13 8a5 5 0 1 1-1.46-3.54" />
      <path d="M12 1.5v3H9" />
    </>
  ),
  search: (
    <>
      <circle cx="7" cy="7" r="4.5" />
      <path d="M10.3 10.3 14 14" />
    </>
  ),
  plus: <path d="M8 3v10M3 8h10" />,
  tour: (
    <>
      <path d="M8 14.5s4.5-4.2 4.5-8a4.5 4.5 0 0 0-9 0c0 3.8 4.5 8 4.5 8z" />
      <circle cx="8" cy="6.5" r="1.5" />
    </>
  ),
  keyboard: (
    <>
      <rect x="1.5" y="4" width="13" height="8" rx="1.5" />
      <path d="M4 6.7h.01M6.5 6.7h.01M9 6.7h.01M11.5 6.7h.01M4.5 9.5h7" />
    </>
  ),
  plan: (
    <>
      <rect x="1.5" y="3.5" width="13" height="9" rx="1.5" />
      <path d="M1.5 6.5h13M4 10h3" />
    </>
  ),
} satisfies Record<string, JSX.Element>;

export type IconName = keyof typeof drawings;

export const iconNames = Object.keys(drawings) as IconName[];

function isIconName(name: string): name is IconName {
  return Object.hasOwn(drawings, name);
}

/** A line icon in the current text colour; an unknown name draws nothing. */
export function Icon({ name, size = 16 }: { name: IconName | (string & {}); size?: number }) {
  if (!isIconName(name)) return null;
  return (
    <svg
      class="icon"
      viewBox="0 0 16 16"
      width={size}
      height={size}
      fill="none"
      stroke="currentColor"
      stroke-width="1.5"
      stroke-linecap="round"
      stroke-linejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {drawings[name]}
    </svg>
  );
}

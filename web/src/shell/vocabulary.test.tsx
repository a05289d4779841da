import { render } from '@testing-library/preact';
import { describe, expect, it } from 'vitest';
import { BrandMark } from './BrandMark';
import { Icon, iconNames } from './Icon';
import { PriorityBadge } from './PriorityBadge';

describe('Icon', () => {
  it('draws all 21 named icons on a 16-unit square, hidden from screen readers', () => {
    expect(iconNames).toHaveLength(21);
    for (const name of iconNames) {
      const { container, unmount } = render(<Icon name={name} size={20} />);
      const svg = container.querySelector('svg');
      expect(svg?.getAttribute('viewBox'), name).toBe('0 0 16 16');
      expect(svg?.getAttribute('width')).toBe('20');
      expect(svg?.getAttribute('aria-hidden')).toBe('true');
      expect(svg?.getAttribute('stroke-width')).toBe('1.5');
      expect(svg?.children.length, name).toBeGreaterThan(0);
      unmount();
    }
  });

  it('draws nothing for an unknown name', () => {
    for (const name of ['unknown', 'constructor', '']) {
      expect(render(<Icon name={name} />).container.innerHTML).toBe('');
    }
  });
});

describe('BrandMark', () => {
  it('is 22 pixels by default and hidden from screen readers', () => {
    const svg = render(<BrandMark />).container.querySelector('svg');
    expect(svg?.getAttribute('width')).toBe('22');
    expect(svg?.getAttribute('aria-hidden')).toBe('true');
    expect(svg?.querySelectorAll('circle')).toHaveLength(2);
  });
});

describe('PriorityBadge', () => {
  it('shows the level with its reasons as tooltip', () => {
    const badge = render(<PriorityBadge priority={{ level: 'warm', reasons: ['Asked for a quote', 'Called twice'] }} />)
      .container.firstElementChild;
    expect(badge?.textContent).toBe('Warm');
    expect(badge?.getAttribute('title')).toBe('Asked for a quote. Called twice');
    expect(badge?.querySelector('.priority-dot')).not.toBeNull();
  });

  it('says "No follow-up" without a priority', () => {
    expect(render(<PriorityBadge priority={null} />).container.textContent).toBe('No follow-up');
  });

  it('shows the dot without a label for an unknown level, and keeps hostile text out of the markup', () => {
    const badge = render(<PriorityBadge priority={{ level: '"><img src=x onerror=alert(1)>', reasons: ['<b>x</b>'] }} />)
      .container.firstElementChild;
    expect(badge?.textContent).toBe('');
    expect(badge?.querySelector('.priority-dot')).not.toBeNull();
    expect(badge?.querySelector('img')).toBeNull();
    expect(badge?.getAttribute('title')).toBe('<b>x</b>');
  });
});

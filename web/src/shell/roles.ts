import type { Role } from '../api';

export interface RoleFlags {
  canOperate: boolean;
  canDecide: boolean;
  isAdmin: boolean;
}

export function roleFlags(role: Role | undefined): RoleFlags {
  return {
    canOperate: role === 'admin' || role === 'approver' || role === 'operator',
    canDecide: role === 'admin' || role === 'approver',
    isAdmin: role === 'admin',
  };
}

/** "You are an admin", "You are an operator"; other roles get the article their word needs. */
export function roleLine(role: Role): string {
  if (!role) return 'You are a viewer';
  return `You are ${/^[aeiou]/i.test(role) ? 'an' : 'a'} ${role}`;
}

/** Up to two capital letters from a display name. */
export function initials(displayName: string): string {
  return displayName
    .split(/[\s(]+/)
    .filter(Boolean)
    .slice(0, 2)
    .map((piece) => [...piece][0].toUpperCase())
    .join('');
}

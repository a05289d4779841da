import settings from '../../../build-settings.json';

/** Removes one final "/" so that paths can be appended as they are. */
export function withoutFinalSlash(address: string): string {
  return address.endsWith('/') ? address.slice(0, -1) : address;
}

/** The hosted service's base address, fixed when the console is built. */
export const serviceBase = withoutFinalSlash(settings.service_base);

const features: Record<string, string[]> = {
  starter: ['Your receptionist answering every call', 'Your team and Ask ORVIK'],
  growth: ['Everything in Starter', 'Connects to your other apps (through Zapier or Make)'],
  team: ['Everything in Growth', 'Connects to your customer records system', 'Up to 3 businesses on one bill'],
};

/** The lines listed under a plan; a plan the console does not know lists none. */
export function planFeatures(planId: string): string[] {
  return Object.hasOwn(features, planId) ? features[planId] : [];
}

/** The plan shown emphasised. */
export const FEATURED_PLAN = 'growth';

/** The person, the business and its settings. */
import { del, get, photoLabel, post, put, seg } from './requests';
import type { PlanState } from '../shell/planState';
import { fetchDataUrl, uploadFile, type ServiceRecord } from './transport';
import type {
  AccessTokenAnswer,
  AuthConfig,
  Connection,
  DevAccount,
  Feature,
  Organization,
  PaymentPage,
  ProductAccount,
  Profile,
} from './types';

export type ProductKey = 'brask' | 'zanter' | 'redteam';
export type TourHow = 'finished' | 'skipped' | 'replayed';

export const account = {
  authConfig: () => get<AuthConfig>('/v1/auth/config'),
  me: () => get<Profile>('/v1/me'),
  myOrganizations: () => get<{ organizations: Organization[] }>('/v1/me/organizations'),
  signUp: (businessName: string, yourName?: string) =>
    post<{ organization: { id: string } }>('/v1/signup', {
      business_name: businessName,
      your_name: yourName ? yourName : undefined,
    }),
  devAccounts: () => get<{ accounts: DevAccount[] }>('/v1/dev/accounts'),
  devSignUp: (businessName: string, yourName: string) =>
    post<AccessTokenAnswer>('/v1/dev/signup', { business_name: businessName, your_name: yourName }),
  devLogin: (userId: string, organizationId: string) =>
    post<AccessTokenAnswer>('/v1/dev/login', { user_id: userId, organization_id: organizationId }),
  tour: () => get<{ done: boolean }>('/v1/tour'),
  tourDone: (how: TourHow) => post('/v1/tour', { how }),

  plan: () => get<PlanState>('/v1/billing'),
  checkout: (plan: string) => post<PaymentPage>('/v1/billing/checkout', { plan }),
  billingPortal: () => post<PaymentPage>('/v1/billing/portal'),

  connections: () => get<{ connections: Connection[] }>('/v1/connections'),
  testConnection: (provider: string) => post<{ ok: boolean }>(`/v1/connections/${provider}/test`),
  revokeConnection: (provider: string) => post(`/v1/connections/${provider}/revoke`),
  reactivateConnection: (provider: string) => post(`/v1/connections/${provider}/reactivate`),
  adminStatus: () => get('/v1/admin/status'),
  pause: (reason: string) => post('/v1/admin/pause', { reason }),
  resume: () => post('/v1/admin/resume'),

  productAccount: (product: ProductKey) => get<ProductAccount>(`/v1/products/${product}/account`),
  linkProduct: (product: ProductKey) => post<{ linked: boolean; url?: string }>(`/v1/products/${product}/link`),
  setUpProduct: (product: ProductKey) => post(`/v1/products/${product}/setup`, {}),
  unlinkProduct: (product: ProductKey) => post(`/v1/products/${product}/unlink`),

  features: () => get<{ features: Feature[] }>('/v1/features'),
  chooseFeature: (key: string, on: boolean) => put<Feature>(`/v1/features/${seg(key)}`, { on }),
  business: () => get('/v1/business'),
  saveBusiness: (details: ServiceRecord) => put('/v1/business', details),

  brand: () => get('/v1/brand'),
  saveBrand: (brand: ServiceRecord) => put('/v1/brand', brand),
  saveLogo: (picture: Blob) => uploadFile('/v1/brand/logo', 'PUT', picture),
  removeLogo: () => del('/v1/brand/logo'),
  addPhoto: (picture: Blob, label: string) =>
    uploadFile('/v1/brand/photos', 'POST', picture, { 'X-Photo-Label': photoLabel(label) }),
  removePhoto: (photoId: string) => del(`/v1/brand/photos/${seg(photoId)}`),
  logoUrl: () => fetchDataUrl('/v1/brand/logo'),
  photoUrl: (photoId: string) => fetchDataUrl(`/v1/brand/photos/${seg(photoId)}`),

  push: () => get<{ available: boolean; public_key: string }>('/v1/push'),
  pushSubscribe: (subscription: ServiceRecord) => post('/v1/push/subscriptions', subscription),
  pushUnsubscribe: (endpoint: string) => post('/v1/push/unsubscribe', { endpoint }),
  pushTest: (endpoint: string) => post<{ sent: boolean }>('/v1/push/test', { endpoint }),
};

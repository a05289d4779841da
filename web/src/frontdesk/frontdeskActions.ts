/** The two front-desk actions; the root runs them through its action runner, which shows the sentence. */
import { api } from '../api';
import { importSummary } from './importSummary';
import { draftRequestSentence } from './workflowSummary';

/** Fetches new calls from the phone side. */
export async function importCalls(): Promise<string> {
  return importSummary(await api.syncBrask());
}

/** Asks for follow-up drafts; a fresh key each press so a request the network repeats runs once. */
export async function draftFollowUps(): Promise<string> {
  return draftRequestSentence(await api.draftFollowUps(crypto.randomUUID()));
}

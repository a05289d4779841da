import { draftFollowUps, importCalls } from '../frontdesk/frontdeskActions';
import { CallsPage } from '../frontdesk/CallsPage';
import type { PhoneConnection } from '../frontdesk/records';
import { SetupPanel } from '../frontdesk/SetupPanel';
import { TodayScreen } from '../frontdesk/TodayScreen';
import { PlanScreen } from './PlanScreen';
import type { RoleFlags } from './roles';
import { navItem, type Route } from './routes';
import { connectionOf, type SharedData } from './sharedData';

export interface ScreensProps {
  route: Route;
  flags: RoleFlags;
  data: SharedData | null;
  busy: boolean;
  onAsk: (question: string) => void;
  goTo: (page: string, arg?: string) => void;
  runAction: (label: string, work: () => Promise<string>) => Promise<void>;
}

/** The screen of the current page, with what the root hands it. */
export function Screens({ route, flags, data, busy, goTo, runAction, onAsk }: ScreensProps) {
  const importAction = () => void runAction('Import', importCalls);
  const draftAction = () => void runAction('Drafting', draftFollowUps);

  switch (route.page) {
    case 'today':
      return data ? (
        <TodayScreen
          setup={<SetupPanel />}
          today={data.today}
          canOperate={flags.canOperate}
          busy={busy}
          onNext={(target) => {
            if (target === 'review') goTo('review');
            else if (target === 'draft') draftAction();
            else if (target === 'practice') goTo('practice');
            else importAction();
          }}
          onOpenApproval={(id) => goTo('review', id)}
          onAsk={onAsk}
        />
      ) : null;
    case 'calls':
      return (
        <CallsPage
          calls={data?.calls ?? []}
          summary={data?.summary ?? null}
          brask={(data && (connectionOf(data.connections, 'brask') as PhoneConnection | undefined)) ?? null}
          canOperate={flags.canOperate}
          busy={busy}
          onImport={importAction}
          onDraft={draftAction}
        />
      );
    case 'plan':
      return <PlanScreen isAdmin={flags.isAdmin} />;
    default:
      return <HoldingLine title={navItem(route.page).title} />;
  }
}

/** A page whose screen this version of the console does not have yet. */
function HoldingLine({ title }: { title: string }) {
  return (
    <section>
      <h1>{title}</h1>
      <p class="holding-line">{title} arrives in a later version of ORVIK ONE.</p>
    </section>
  );
}

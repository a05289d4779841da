import { expect } from 'vitest';
import { ServiceError } from './ServiceError';

/** The ServiceError a call fails with; the test fails when it succeeds or fails otherwise. */
export async function serviceFailure(promise: Promise<unknown>): Promise<ServiceError> {
  const error = await promise.then(
    () => undefined,
    (reason: unknown) => reason,
  );
  expect(error).toBeInstanceOf(ServiceError);
  return error as ServiceError;
}

/** The one failure of every service call: a status and a sentence fit to show. */
export class ServiceError extends Error {
  /** 0 unreachable, 499 dropped job stream, 504 time-out, else the HTTP status. */
  readonly status: number;

  constructor(status: number, message: string) {
    super(message);
    this.name = 'ServiceError';
    this.status = status;
  }
}

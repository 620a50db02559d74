#!/usr/bin/python3
"""A real SMTP server for the mail tests, on a free port of 127.0.0.1.

Prints the port on the first line of its output, then serves until its standard input closes
(or ten minutes pass). Every letter it accepts is written to the output folder as NNNN.eml (the
bytes of the DATA phase) and NNNN.json (envelope, login); every connection adds a line to
connections.txt.

Modes: plain (no login), starttls (STARTTLS offered and required, AUTH LOGIN required after
it), plainauth (AUTH offered without TLS), reject (550 for every recipient), drop (closes the
connection when the letter is offered).
"""
import argparse
import asyncio
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, args):
        self.args = args
        self.count = 0

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if self.args.mode == "drop":
            server.transport.abort()
            return "421 dropped"
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.args.mode == "reject":
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.args.dir, "%04d" % self.count)
        with open(base + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content)
        login = session.auth_data.decode() if isinstance(session.auth_data, bytes) else ""
        with open(base + ".json.tmp", "w") as f:
            json.dump({"from": envelope.mail_from, "rcpt": envelope.rcpt_tos, "login": login,
                       "tls": getattr(server, "_tls_protocol", None) is not None}, f)
        os.rename(base + ".eml.tmp", base + ".eml")
        os.rename(base + ".json.tmp", base + ".json")
        return "250 OK queued"


def authenticator(args):
    def check(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == args.login
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, auth_data=auth_data.login if ok else None)
    return check


class CountingSMTP(SMTP):
    def connection_made(self, transport):
        with open(os.path.join(self.peer_dir, "connections.txt"), "a") as f:
            f.write("connection\n")
        super().connection_made(transport)


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", default="plain")
    parser.add_argument("--dir", required=True)
    parser.add_argument("--login", default="ops")
    parser.add_argument("--password", default="s3cret")
    args = parser.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))

    options = dict(data_size_limit=None, hostname="peer.test")
    if args.mode == "starttls":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(os.path.join(here, "peer-cert.pem"), os.path.join(here, "peer-key.pem"))
        options.update(tls_context=context, require_starttls=True, auth_required=True,
                       auth_require_tls=True, authenticator=authenticator(args))
    elif args.mode == "plainauth":
        options.update(auth_required=True, auth_require_tls=False, authenticator=authenticator(args))
    handler = Handler(args)
    CountingSMTP.peer_dir = args.dir

    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: CountingSMTP(handler, **options), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)

    done = asyncio.Event()
    loop.add_reader(sys.stdin.fileno(), lambda: done.set() if not os.read(sys.stdin.fileno(), 4096) else None)
    try:
        await asyncio.wait_for(done.wait(), timeout=600)
    except asyncio.TimeoutError:
        pass
    server.close()


asyncio.run(main())

#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""An FTP server on the loopback address for the tests (pyftpdlib).

Serves --root to one account (--user, --password) with write access, on a free port, and
prints "PORT <n>" on standard output once it listens. Options for the tests:
  --tls DIR        explicit FTPS: writes a self-signed certificate for 127.0.0.1 to
                   DIR/cert.pem (and its key) and accepts AUTH TLS
  --tls-required   refuses a login without TLS, and data connections without PROT P
  --die-after N    ends the whole process once an upload has brought N bytes, as a server
                   that goes away in the middle of a transfer
  --no-replace     refuses a rename onto an existing file, as some servers do
  --refuse-rename  refuses every rename (RNTO), as servers without the right to rename do
  --no-folders     refuses to make folders (MKD), as accounts without that right get
  --throttle N     sends and receives at most about N bytes a second on data connections
  --swap-after-upload FILE
                   once the first upload has arrived, the root's plover.syn takes the
                   content of FILE, as if another computer replaced it at that moment
  --log FILE       appends every command the server receives (passwords hidden) to FILE
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def write_certificate(folder):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.set_serial_number(1)
    cert.get_subject().CN = "127.0.0.1"
    cert.set_issuer(cert.get_subject())
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(86400)
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
    ])
    cert.sign(key, "sha256")
    cert_path = os.path.join(folder, "cert.pem")
    key_path = os.path.join(folder, "key.pem")
    with open(cert_path, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    with open(key_path, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return cert_path, key_path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="user")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--tls")
    parser.add_argument("--tls-required", action="store_true")
    parser.add_argument("--die-after", type=int, default=0)
    parser.add_argument("--no-replace", action="store_true")
    parser.add_argument("--refuse-rename", action="store_true")
    parser.add_argument("--no-folders", action="store_true")
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--swap-after-upload")
    parser.add_argument("--log")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    base_handler = FTPHandler
    base_dtp = DTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
        base_handler = TLS_FTPHandler
        base_dtp = TLS_DTPHandler

    if args.throttle:
        from pyftpdlib.handlers import ThrottledDTPHandler
        base_dtp = ThrottledDTPHandler
        base_dtp.read_limit = args.throttle
        base_dtp.write_limit = args.throttle

    die_after = args.die_after
    swapped = []
    log_path = args.log

    class Dtp(base_dtp):
        def readable(self):
            # The library takes a data connection that has something to read before the
            # transfer command for a closed one. A TLS client starts its handshake at once
            # (libcurl does), so a TLS data connection reads while it shakes hands.
            if args.tls and not self.receive and not self._initialized:
                return self._ssl_accepting or self._ssl_want_read
            return super().readable()

        def handle_read(self):
            super().handle_read()
            if die_after and self.receive and self.tot_bytes_received >= die_after:
                os._exit(3)

        # The plain base class calls its own reader directly on read events (the TLS one
        # goes through its handshake first; --die-after is for plain FTP).
        if not args.tls:
            handle_read_event = handle_read

    class Handler(base_handler):
        def pre_process_command(self, line, cmd, arg):
            if log_path:
                shown = "PASS ***" if cmd == "PASS" else line
                with open(log_path, "a", encoding="utf-8", errors="replace") as f:
                    f.write(shown + "\n")
            return super().pre_process_command(line, cmd, arg)

        def ftp_RNTO(self, path):
            if args.refuse_rename or (args.no_replace and os.path.exists(path)):
                self.respond("550 Not allowed.")
                return
            return super().ftp_RNTO(path)

        def ftp_MKD(self, path):
            if args.no_folders:
                self.respond("550 Not allowed.")
                return
            return super().ftp_MKD(path)

        def on_file_received(self, file):
            if args.swap_after_upload and not swapped:
                swapped.append(file)
                with open(args.swap_after_upload, "rb") as source:
                    content = source.read()
                with open(os.path.join(args.root, "plover.syn"), "wb") as target:
                    target.write(content)

    Handler.authorizer = authorizer
    Handler.dtp_handler = Dtp
    Handler.banner = "test server ready"
    # A refused login is answered at once (the library waits three seconds by default).
    Handler.auth_failed_timeout = 0
    if args.tls:
        Handler.certfile, Handler.keyfile = write_certificate(args.tls)
        Handler.tls_control_required = args.tls_required
        Handler.tls_data_required = args.tls_required

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    import logging
    logging.basicConfig(level=logging.CRITICAL)
    sys.exit(main())

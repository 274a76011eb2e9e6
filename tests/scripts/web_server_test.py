"""The web game's server (scripts/web-server.py) against requests a browser on
the network could send: files and their gzip twins are served; paths that lead
outside the site (by .. or through symbolic links), folders without an index and
paths holding a NUL are refused; a burst of connections finds room in the listen
queue; a silent connection is closed. And as a person starts it: a port in use
is one line, and every address (0.0.0.0) names the ones a phone can open."""
import http.client
import os
import re
import socket
import subprocess
import sys
import tempfile
import unittest

SERVER = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "web-server.py")


class WebServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        site = os.path.join(cls.dir.name, "site")
        outside = os.path.join(cls.dir.name, "outside")
        os.makedirs(os.path.join(site, "folder"))
        os.makedirs(outside)
        files = {
            "site/index.html": "<p>game</p>",
            "site/runner.js": "plain js",
            "site/runner.js.gz": "gzip js",
            "site/folder/notes.txt": "notes",
            "outside/secret.txt": "secret",
        }
        for name, text in files.items():
            with open(os.path.join(cls.dir.name, name), "w") as f:
                f.write(text)
        os.symlink(os.path.join(outside, "secret.txt"), os.path.join(site, "link.txt"))
        os.symlink(outside, os.path.join(site, "linked-folder"))
        os.symlink(os.path.join(outside, "secret.txt"), os.path.join(site, "index.js.gz"))
        with open(os.path.join(site, "index.js"), "w") as f:
            f.write("plain index.js")
        os.symlink(os.path.join(site, "runner.js"), os.path.join(site, "inner-link.js"))
        cls.server = subprocess.Popen(
            [sys.executable, SERVER, site, "--port", "0", "--idle-timeout", "1"],
            stdout=subprocess.PIPE, text=True)
        line = cls.server.stdout.readline()
        match = re.search(r"http://([^:]+):(\d+)/", line)
        assert match, line
        cls.host, cls.port = match.group(1), int(match.group(2))

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(timeout=10)
        cls.server.stdout.close()
        cls.dir.cleanup()

    def get(self, path, gzip=False):
        connection = http.client.HTTPConnection(self.host, self.port, timeout=10)
        connection.putrequest("GET", path, skip_accept_encoding=True)
        if gzip:
            connection.putheader("Accept-Encoding", "gzip, deflate")
        connection.endheaders()
        response = connection.getresponse()
        body = response.read().decode(errors="replace")
        connection.close()
        return response, body

    def test_files_of_the_site_are_served_with_their_gzip_twin(self):
        cases = [
            ("/", False, 200, "<p>game</p>", None),
            ("/runner.js", False, 200, "plain js", None),
            ("/runner.js", True, 200, "gzip js", "gzip"),
            ("/folder/notes.txt", True, 200, "notes", None),
            ("/inner-link.js", False, 200, "plain js", None),
        ]
        for path, gzip, status, body, encoding in cases:
            with self.subTest(path=path, gzip=gzip):
                response, text = self.get(path, gzip)
                self.assertEqual(response.status, status)
                self.assertEqual(text, body)
                self.assertEqual(response.getheader("Content-Encoding"), encoding)

    def test_what_lies_outside_the_site_or_is_a_folder_is_not_found(self):
        cases = [
            ("/link.txt", False, 404),
            ("/linked-folder/secret.txt", False, 404),
            ("/index.js", True, 200),  # its gzip twin leads outside: the plain file goes
            ("/../outside/secret.txt", False, 404),
            ("/%2e%2e/outside/secret.txt", False, 404),
            ("/folder/", False, 404),
            ("/folder", False, 301),
            ("/missing.txt", False, 404),
            ("/a%00b", False, 400),
            ("/folder/%00", False, 400),
        ]
        for path, gzip, status in cases:
            with self.subTest(path=path):
                response, text = self.get(path, gzip)
                self.assertEqual(response.status, status, text)
                self.assertNotIn("secret", text)
                self.assertNotIn("notes.txt", text)
        self.assertEqual(self.get("/index.js", True)[1], "plain index.js")

    def test_the_listen_queue_takes_a_burst(self):
        listening = subprocess.run(["ss", "-ltnH", f"sport = :{self.port}"],
                                   capture_output=True, text=True, check=True).stdout.split()
        self.assertGreaterEqual(int(listening[2]), 128, listening)  # Send-Q: the backlog

    def test_a_silent_connection_is_closed(self):
        with socket.create_connection((self.host, self.port), timeout=10) as idle:
            self.assertEqual(idle.recv(100), b"", "closed by the server, not by our timeout")
        self.assertEqual(self.get("/")[0].status, 200, "and the server goes on")


class StartingTheServerTest(unittest.TestCase):
    """How it starts as a person starts it: a port in use, every address."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        with open(os.path.join(self.dir.name, "index.html"), "w") as f:
            f.write("<p>game</p>")

    def tearDown(self):
        self.dir.cleanup()

    def test_a_port_in_use_is_one_line_naming_it_and_the_option(self):
        with socket.socket() as held:
            held.bind(("127.0.0.1", 0))
            held.listen()
            port = held.getsockname()[1]
            run = subprocess.run([sys.executable, SERVER, self.dir.name, "--port", str(port)],
                                 capture_output=True, text=True, timeout=30)
        self.assertNotEqual(run.returncode, 0)
        self.assertEqual(run.stdout, "")
        self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
        self.assertRegex(run.stderr, rf"port {port} .*already in use.*--port")

    def test_every_address_names_the_ones_a_phone_can_open(self):
        server = subprocess.Popen([sys.executable, SERVER, self.dir.name, "--bind", "0.0.0.0",
                                   "--port", "0"], stdout=subprocess.PIPE, text=True)
        try:
            first = server.stdout.readline()
            match = re.search(r" on http://0\.0\.0\.0:(\d+)/$", first)
            self.assertTrue(match, first)
            second = server.stdout.readline().strip()
            opens = re.fullmatch(r"a phone on this network opens http://([\d.]+):(\d+)/", second)
            if opens:
                self.assertEqual(opens.group(2), match.group(1))
                self.assertFalse(opens.group(1).startswith(("127.", "0.")), second)
            else:
                self.assertEqual(second, "(no network address found: is this machine on a network?)")
        finally:
            server.terminate()
            server.wait(timeout=10)
            server.stdout.close()


if __name__ == "__main__":
    unittest.main()

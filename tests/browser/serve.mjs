// A static file server for the browser build, on loopback only. It answers as
// a plain static host does: files may be kept by the browser but are checked
// again before use (no-cache with an ETag), and a precompressed .br or .gz
// beside a file goes out when the browser accepts it. Each answer is noted in
// server.requests, for tests that count what crossed the wire.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.md': 'text/markdown; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// The precompressed copy the browser accepts, best first.
function encodedCopy(file, accepted) {
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
    if (accepted.includes(encoding) && fs.existsSync(file + suffix)) {
      return { encoding, body: file + suffix };
    }
  }
  return { encoding: null, body: file };
}

export function serve(root, port = 0) {
  const base = path.resolve(root);
  const requests = [];
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = path.resolve(base, '.' + (rel.endsWith('/') ? rel + 'index.html' : rel));
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const noted = { path: rel, status: 404, bytes: 0, encoding: null };
    requests.push(noted);
    fs.stat(file, { bigint: true }, (statError, stat) => {
      if (statError || !stat.isFile()) {
        res.writeHead(404).end('not found');
        return;
      }
      const { encoding, body } = encodedCopy(file, String(req.headers['accept-encoding'] || ''));
      const etag = `"${stat.size.toString(16)}-${stat.mtimeNs.toString(16)}${encoding ? '-' + encoding : ''}"`;
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: etag,
        Vary: 'Accept-Encoding',
      };
      if (req.headers['if-none-match'] === etag) {
        noted.status = 304;
        res.writeHead(304, headers).end();
        return;
      }
      fs.readFile(body, (readError, bytes) => {
        if (readError) {
          res.writeHead(404).end('not found');
          return;
        }
        if (encoding) {
          headers['Content-Encoding'] = encoding;
        }
        Object.assign(noted, { status: 200, bytes: bytes.length, encoding });
        res.writeHead(200, headers);
        res.end(bytes);
      });
    });
  });
  server.requests = requests;
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serve(process.argv[2] || '.', Number(process.argv[3] || 8080));
  console.log(`serving on http://127.0.0.1:${server.address().port}/`);
}

// Serves the page's folder on 127.0.0.1 (the browser's WebAssembly needs a server, not a file:// page).
// Text and the module go compressed when the browser accepts it.
// Usage: node tools/web/serve.js FOLDER [PORT]   (port 0: any free port). Prints the address.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(process.argv[2] || '.');
const port = +(process.argv[3] || 8642);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm', '.png': 'image/png',
  '.ogg': 'audio/ogg', '.ttf': 'font/ttf', '.ttc': 'font/collection', '.otf': 'font/otf',
};
const compressible = new Set(['.html', '.js', '.json', '.webmanifest', '.wasm', '.ttf', '.ttc', '.otf']);
const gzipped = new Map();  // file → its compressed bytes, made once

const server = http.createServer((req, res) => {
  let p = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  if (p.endsWith('/')) p += 'index.html';
  const file = path.join(root, path.normalize(p));
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    res.end('not found\n');
    return;
  }
  const ext = path.extname(file);
  const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
  let body = fs.readFileSync(file);
  if (compressible.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
    const key = file + ':' + fs.statSync(file).mtimeMs;
    if (!gzipped.has(key)) gzipped.set(key, zlib.gzipSync(body, { level: 9 }));
    body = gzipped.get(key);
    headers['Content-Encoding'] = 'gzip';
  }
  headers['Content-Length'] = body.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
});
server.listen(port, '127.0.0.1', () => {
  console.log('GoStop is served at http://127.0.0.1:' + server.address().port + '/');
});

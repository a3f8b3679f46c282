// Shrinks the browser build's scripts for download, in place: names inside
// functions get short and dead code goes, while the top-level names the page,
// the game and the tests share stay as they are.
//   node web/minify.mjs FILE.js...
import fs from 'node:fs';

let minify;
try {
  ({ minify } = await import('terser'));
} catch {
  console.error('minify.mjs: terser is missing; tools/build-web.sh installs it (npm ci in web/)');
  process.exit(1);
}

for (const file of process.argv.slice(2)) {
  const source = fs.readFileSync(file, 'utf8');
  const result = await minify(source, { compress: true, mangle: true, format: { comments: false } });
  fs.writeFileSync(file, result.code);
}

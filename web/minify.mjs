// Shrinks the browser build's scripts and style sheet for download, in place:
// in scripts, names inside functions get short and dead code goes, while the
// top-level names the page, the game and the tests share stay as they are; in
// the style sheet, comments and blanks go and the rules stay as written, in
// their order.
//   node web/minify.mjs FILE.js|FILE.css...
import fs from 'node:fs';

let minify;
let minifyCss;
try {
  ({ minify } = await import('terser'));
  ({ minify: minifyCss } = await import('csso'));
} catch {
  console.error('minify.mjs: terser or csso is missing; tools/build-web.sh installs them (npm ci in web/)');
  process.exit(1);
}

for (const file of process.argv.slice(2)) {
  const source = fs.readFileSync(file, 'utf8');
  if (file.endsWith('.css')) {
    fs.writeFileSync(file, minifyCss(source, { restructure: false, comments: false }).css);
  } else {
    const result = await minify(source, { compress: true, mangle: true, format: { comments: false } });
    fs.writeFileSync(file, result.code);
  }
}

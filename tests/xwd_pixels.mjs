// Reads pixels of an X window dump (xwd's ZPixmap output, 24 or 32 bits per pixel):
//   node xwd_pixels.mjs FILE X,Y [X,Y ...]
// prints "R,G,B" for each point, one per line.
import fs from 'node:fs';

const [file, ...points] = process.argv.slice(2);
const data = fs.readFileSync(file);
const big = data.readUInt32BE(4) === 7; // the file version reads 7 in the writer's byte order
const u32 = (at) => (big ? data.readUInt32BE(at) : data.readUInt32LE(at));
const headerSize = u32(0);
const width = u32(16);
const height = u32(20);
const byteOrder = u32(28); // of the pixels: 0 least significant byte first
const bitsPerPixel = u32(44);
const bytesPerLine = u32(48);
const redMask = u32(56);
const greenMask = u32(60);
const blueMask = u32(64);
const colors = u32(76);
const pixelsAt = headerSize + colors * 12;
const bytes = bitsPerPixel / 8;

const channel = (value, mask) => {
  let shift = 0;
  while (mask !== 0 && ((mask >>> shift) & 1) === 0) {
    shift += 1;
  }
  return (value & mask) >>> shift;
};

for (const point of points) {
  const [x, y] = point.split(',').map(Number);
  if (x < 0 || y < 0 || x >= width || y >= height) {
    console.log('outside');
    continue;
  }
  const at = pixelsAt + y * bytesPerLine + x * bytes;
  let value = 0;
  for (let i = 0; i < bytes; i += 1) {
    const byte = data[at + i];
    value = byteOrder === 0 ? value | (byte << (8 * i)) : (value << 8) | byte;
  }
  value >>>= 0;
  console.log(`${channel(value, redMask)},${channel(value, greenMask)},${channel(value, blueMask)}`);
}

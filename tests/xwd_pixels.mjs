// Reads pixels of an X window dump (xwd's ZPixmap output, 24 or 32 bits per pixel):
//   node xwd_pixels.mjs FILE X,Y [X,Y ...]   prints "R,G,B" for each point, one per line
//   node xwd_pixels.mjs FILE --png OUT.png   writes the whole dump as a PNG
import fs from 'node:fs';
import zlib from 'node:zlib';

const [file, ...args] = process.argv.slice(2);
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

const rgbAt = (x, y) => {
  const at = pixelsAt + y * bytesPerLine + x * bytes;
  let value = 0;
  for (let i = 0; i < bytes; i += 1) {
    const byte = data[at + i];
    value = byteOrder === 0 ? value | (byte << (8 * i)) : (value << 8) | byte;
  }
  value >>>= 0;
  return [channel(value, redMask), channel(value, greenMask), channel(value, blueMask)];
};

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) {
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});
const crc32 = (buffer) => {
  let c = 0xffffffff;
  for (const byte of buffer) {
    c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  }
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, body) => {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(body.length);
  const typed = Buffer.concat([Buffer.from(type, 'ascii'), body]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
};

const writePng = (out) => {
  const rows = Buffer.alloc(height * (1 + width * 3));
  for (let y = 0; y < height; y += 1) {
    const row = y * (1 + width * 3); // filter byte 0: the row as it is
    for (let x = 0; x < width; x += 1) {
      rows.set(rgbAt(x, y), row + 1 + x * 3);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8 bits, RGB
  fs.writeFileSync(
    out,
    Buffer.concat([
      Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
      chunk('IHDR', header),
      chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
      chunk('IEND', Buffer.alloc(0)),
    ]),
  );
};

if (args[0] === '--png') {
  writePng(args[1]);
} else {
  for (const point of args) {
    const [x, y] = point.split(',').map(Number);
    console.log(x < 0 || y < 0 || x >= width || y >= height ? 'outside' : rgbAt(x, y).join(','));
  }
}

// Draws the web app's icons at build time: a basketball on the game's night-blue, with the brick
// wall of the lane across its foot. Procedural, no image files: node make_icons.mjs OUT_DIR
//   icon-192.png, icon-512.png       the icons ("any")
//   icon-maskable-512.png            the same drawn inside the safe circle of a maskable icon
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const out = process.argv[2] || '.';

// PNG: signature, IHDR, one IDAT of filtered rows, IEND.
function crc32(buf) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < buf.length; n++) {
    c = (crc ^ buf[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const len = Buffer.alloc(4); len.writeUInt32BE(data.length);
  const td = Buffer.concat([Buffer.from(type), data]);
  const crc = Buffer.alloc(4); crc.writeUInt32BE(crc32(td));
  return Buffer.concat([len, td, crc]);
}
function png(size, rgba) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0); ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; ihdr[9] = 6; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
  const rows = Buffer.alloc((size * 4 + 1) * size);
  for (let y = 0; y < size; y++) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const BACK = [17, 22, 42], ORANGE = [255, 140, 26], DARK = [232, 110, 12], SEAM = [40, 22, 10];
const BRICK = [150, 152, 162], MORTAR = [70, 72, 84];

// The colour at (u, v) in [0, 1]^2, the icon scaled by `scale` about its centre.
function shade(u, v, scale) {
  const x = (u - 0.5) / scale, y = (v - 0.5) / scale;
  // The wall: a band of bricks across the bottom.
  if (y > 0.28 && y < 0.46 && Math.abs(x) < 0.46) {
    const row = Math.floor((y - 0.28) / 0.09);
    const bx = (x + 0.46 + (row % 2) * 0.06) / 0.12;
    const by = (y - 0.28) / 0.09 - row;
    return (bx - Math.floor(bx) < 0.1 || by < 0.12) ? MORTAR : BRICK;
  }
  // The ball, above it.
  const bx = x, by = y + 0.06, r = 0.34;
  const d = Math.hypot(bx, by);
  if (d < r) {
    const nx = bx / r, ny = by / r;
    const seam = Math.abs(nx) < 0.045 || Math.abs(ny) < 0.045 ||
      Math.abs(Math.hypot(nx - 1.1, ny) - 0.75) < 0.045 || Math.abs(Math.hypot(nx + 1.1, ny) - 0.75) < 0.045;
    if (seam) return SEAM;
    const light = Math.max(0, 1 - Math.hypot(nx + 0.35, ny + 0.35) * 0.7);
    return ORANGE.map((c, i) => Math.round(DARK[i] + (c - DARK[i]) * light));
  }
  return BACK;
}

function draw(size, scale) {
  const img = Buffer.alloc(size * size * 4);
  const ss = 4;  // 4 x 4 samples a pixel: smooth edges
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      const acc = [0, 0, 0];
      for (let sy = 0; sy < ss; sy++)
        for (let sx = 0; sx < ss; sx++) {
          const c = shade((px + (sx + 0.5) / ss) / size, (py + (sy + 0.5) / ss) / size, scale);
          acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2];
        }
      const o = (py * size + px) * 4;
      img[o] = acc[0] / (ss * ss); img[o + 1] = acc[1] / (ss * ss); img[o + 2] = acc[2] / (ss * ss); img[o + 3] = 255;
    }
  }
  return png(size, img);
}

fs.mkdirSync(out, { recursive: true });
fs.writeFileSync(path.join(out, 'icon-192.png'), draw(192, 1));
fs.writeFileSync(path.join(out, 'icon-512.png'), draw(512, 1));
fs.writeFileSync(path.join(out, 'icon-maskable-512.png'), draw(512, 0.8));  // inside the 80 % safe zone

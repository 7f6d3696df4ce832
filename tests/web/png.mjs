// Reads the PNGs the game writes (8-bit RGB or RGBA, not interlaced) and compares two
// pictures of one size.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

export function readPng(path) {
  const bytes = readFileSync(path);
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error(`${path}: not a PNG`);
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) {
        throw new Error(`${path}: only 8-bit RGB or RGBA pictures are read`);
      }
      channels = colour === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgb = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) rgb[(y * width + x) * 3 + k] = row[x * channels + k];
    }
    [previous, row] = [row, previous];
  }
  return { width, height, rgb };
}

// How far apart two pictures are: the share of pixels whose largest channel difference is
// above `threshold`, and the mean difference per channel, leaving out the rectangle `skip`
// ([x, y, w, h] in pixels from the top-left) when one is given.
export function comparePictures(a, b, threshold, skip = null) {
  if (a.width !== b.width || a.height !== b.height) {
    return { sameSize: false, differingShare: 1, meanDifference: 255 };
  }
  let differing = 0, total = 0, counted = 0;
  const [x0, y0, x1, y1] = skip ? [Math.floor(skip[0]) - 1, Math.floor(skip[1]) - 1, Math.ceil(skip[0] + skip[2]) + 1,
                                   Math.ceil(skip[1] + skip[3]) + 1] : [0, 0, 0, 0];
  for (let i = 0; i < a.rgb.length; i += 3) {
    const x = (i / 3) % a.width, y = Math.floor(i / 3 / a.width);
    if (x >= x0 && x < x1 && y >= y0 && y < y1) continue;
    ++counted;
    let most = 0;
    for (let k = 0; k < 3; ++k) {
      const d = Math.abs(a.rgb[i + k] - b.rgb[i + k]);
      total += d;
      most = Math.max(most, d);
    }
    if (most > threshold) ++differing;
  }
  return { sameSize: true, differingShare: differing / counted, meanDifference: total / (counted * 3) };
}

// Reads the PNGs the game writes (8-bit RGB or RGBA, not interlaced) and compares two
// pictures of one size.
import { readFileSync } from 'node:fs';

import { decodePng } from '../../web/tools/png.mjs';

export function readPng(path) {
  const { width, height, rgba } = decodePng(readFileSync(path), path);
  const rgb = Buffer.alloc(width * height * 3);
  for (let p = 0; p < width * height; ++p) rgba.copy(rgb, p * 3, p * 4, p * 4 + 3);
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

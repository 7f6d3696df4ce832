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

// How far apart two pictures are, every pixel of them: the share of pixels whose largest
// channel difference is above `threshold`, and the mean difference per channel.
export function comparePictures(a, b, threshold) {
  if (a.width !== b.width || a.height !== b.height) {
    return { sameSize: false, differingShare: 1, meanDifference: 255 };
  }
  let differing = 0, total = 0;
  const counted = a.width * a.height;
  for (let i = 0; i < a.rgb.length; i += 3) {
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

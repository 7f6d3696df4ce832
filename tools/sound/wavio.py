"""WAV files as numpy arrays: the synthesizer writes 32-bit float, the encoder is given 16-bit."""

import struct
import wave

import numpy as np


def read(path):
    """Samples as float32 in [-1, 1], shape (frames, channels)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    at, fmt, body = 12, None, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        chunk = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", chunk[:16])
        elif tag == b"data":
            body = chunk
        at += 8 + size + (size & 1)
    if fmt is None or body is None:
        raise ValueError(f"{path}: no format or data chunk")
    code, channels, _, _, _, bits = fmt
    if code == 3 and bits == 32:
        x = np.frombuffer(body, dtype="<f4")
    elif code in (1, 0xFFFE) and bits == 16:
        x = np.frombuffer(body, dtype="<i2").astype(np.float32) / 32768.0
    else:
        raise ValueError(f"{path}: format {code}/{bits} bits not read here")
    return x[:len(x) // channels * channels].reshape(-1, channels).astype(np.float32)


def write16(path, x, rate):
    x = np.asarray(x, dtype=np.float64)
    channels = 1 if x.ndim == 1 else x.shape[1]
    pcm = np.clip(np.round(x * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())

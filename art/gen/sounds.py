"""Sound effects: synthesised card snaps and chimes, Korean calls spoken by espeak-ng.

Every sound is built as float samples at 44.1 kHz with numpy (seeded noise only),
levelled to one loudness, soft-limited below -1 dBFS, faded in and out, written as
16-bit WAV and encoded by oggenc with a fixed serial number, so a rebuild gives the
same bytes.
"""
import os
import subprocess
import tempfile
import wave
import zlib

import numpy as np

SR = 44100
TARGET_RMS_DB = -17.0     # loudness of the active part of every sound
LIMIT = 10 ** (-2.0 / 20)  # soft ceiling before encoding (about -2 dBFS)
MAX_LEN = 2.8              # seconds; every effect stays under 3 s


def t_axis(dur):
    return np.arange(int(dur * SR)) / SR


def noise(dur, seed):
    return np.random.default_rng(seed).standard_normal(int(dur * SR))


def bandpass(x, lo, hi):
    """FFT brick band-pass with soft edges (offline, so exact and deterministic)."""
    n = len(x)
    X = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1 / SR)
    g = 1 / (1 + (lo / np.maximum(f, 1)) ** 4) / (1 + (f / hi) ** 4)
    return np.fft.irfft(X * g, n)


def env_exp(n, tau, attack=0.0005):
    t = np.arange(n) / SR
    a = np.minimum(1, t / max(attack, 1e-6))
    return a * np.exp(-t / tau)


def place(buf, x, at):
    i = int(at * SR)
    end = min(len(buf), i + len(x))
    buf[i:end] += x[:end - i]
    return buf


def silence(dur):
    return np.zeros(int(dur * SR))


# ---------------------------------------------------------------- card sounds
def snap(seed, body=1.0, bright=1.0, dur=0.16):
    """A card slapped on felt: a bright paper crack over a dull thump."""
    n = int(dur * SR)
    crack = bandpass(noise(dur, seed), 900, 5200 * bright) * env_exp(n, 0.012)
    thump_t = np.arange(n) / SR
    f = 150 + 60 * np.exp(-thump_t / 0.02)
    thump = np.sin(2 * np.pi * np.cumsum(f) / SR) * env_exp(n, 0.035, 0.001)
    felt = bandpass(noise(dur, seed + 1), 120, 900) * env_exp(n, 0.03)
    return crack * 1.0 + thump * 0.55 * body + felt * 0.5 * body


def sound_match():
    out = silence(0.34)
    place(out, snap(11, body=1.4, bright=1.0), 0.0)
    place(out, snap(12, body=1.1, bright=0.8) * 0.8, 0.065)
    return out


def sound_mismatch():
    out = silence(0.22)
    place(out, snap(21, body=0.45, bright=1.2) * 0.9, 0.0)
    return out


def sound_btn():
    n = int(0.09 * SR)
    t = np.arange(n) / SR
    tone = np.sin(2 * np.pi * 1250 * t) * env_exp(n, 0.012, 0.001)
    tick = bandpass(noise(0.09, 31), 2000, 7000) * env_exp(n, 0.004)
    return tone * 0.8 + tick * 0.3


def sound_start():
    """A riffle shuffle: a run of quick card flicks, then the deck squared on the felt."""
    out = silence(1.25)
    rng = np.random.default_rng(41)
    t = 0.02
    k = 0
    while t < 0.85:
        flick = bandpass(noise(0.03, 100 + k), 2500, 8000) * env_exp(int(0.03 * SR), 0.005)
        place(out, flick * rng.uniform(0.35, 0.7), t)
        t += rng.uniform(0.022, 0.036)
        k += 1
    place(out, snap(42, body=1.6, bright=0.7), 0.95)
    return out


# ---------------------------------------------------------------- tones
def bell(freq, dur=0.9, tau=0.35, amp=1.0):
    n = int(dur * SR)
    t = np.arange(n) / SR
    partials = [(1.0, 1.0), (2.0, 0.45), (3.01, 0.22), (4.2, 0.12)]
    x = sum(a * np.sin(2 * np.pi * freq * m * t) * np.exp(-t / (tau / (1 + 0.6 * i)))
            for i, (m, a) in enumerate(partials))
    return x * np.minimum(1, t / 0.003) * amp


def chime(notes, gap=0.07, tau=0.3, dur=0.7):
    out = silence(gap * len(notes) + dur)
    for i, f in enumerate(notes):
        place(out, bell(f, dur, tau), i * gap)
    return out


NOTE = {n: 440 * 2 ** ((i - 9) / 12) for i, n in enumerate(
    ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B'])}


def note(name, octave):
    return NOTE[name] * 2 ** (octave - 4)


def boom(seed=51, dur=0.7):
    n = int(dur * SR)
    t = np.arange(n) / SR
    low = bandpass(noise(dur, seed), 30, 400) * env_exp(n, 0.18, 0.004)
    sub = np.sin(2 * np.pi * np.cumsum(70 * np.exp(-t / 0.3) + 35) / SR) * env_exp(n, 0.25, 0.004)
    crack = bandpass(noise(dur, seed + 1), 800, 6000) * env_exp(n, 0.03)
    return low * 1.2 + sub * 0.9 + crack * 0.5


def rattle(seed=61, dur=0.45):
    out = silence(dur)
    for k in range(9):
        x = snap(seed + k, body=0.3, bright=1.3, dur=0.05) * (0.5 + 0.5 * (k % 2))
        place(out, x, k * 0.045)
    return out


def smooch():
    n = int(0.12 * SR)
    t = np.arange(n) / SR
    f = 900 + 1500 * t / 0.12
    return np.sin(2 * np.pi * np.cumsum(f) / SR) * env_exp(n, 0.03, 0.002) * 0.6


def boing():
    n = int(0.45 * SR)
    t = np.arange(n) / SR
    f = 180 + 120 * np.sin(2 * np.pi * 9 * t) * np.exp(-t / 0.2)
    return np.sin(2 * np.pi * np.cumsum(f) / SR) * env_exp(n, 0.15, 0.003)


def chirp_bird():
    out = silence(0.35)
    for k, f0 in enumerate((2600, 3100, 2800)):
        n = int(0.07 * SR)
        t = np.arange(n) / SR
        f = f0 + 900 * np.sin(np.pi * t / 0.07)
        place(out, np.sin(2 * np.pi * np.cumsum(f) / SR) * np.sin(np.pi * t / 0.07) * 0.5, k * 0.1)
    return out


# ---------------------------------------------------------------- speech
def speak(text, speed=150, pitch=55, amp=160):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, 'v.wav')
        subprocess.run(['espeak-ng', '-v', 'ko', '-s', str(speed), '-p', str(pitch), '-a', str(amp),
                        '-w', path, text], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with wave.open(path) as w:
            rate = w.getframerate()
            data = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').astype(np.float64) / 32768
    if rate != SR:
        data = resample(data, rate, SR)
    # trim leading and trailing silence
    idx = np.nonzero(np.abs(data) > 0.01)[0]
    if len(idx):
        data = data[max(0, idx[0] - int(0.01 * SR)):idx[-1] + int(0.03 * SR)]
    return data


def resample(x, src, dst):
    n_out = int(round(len(x) * dst / src))
    X = np.fft.rfft(x)
    Y = np.zeros(n_out // 2 + 1, dtype=complex)
    m = min(len(X), len(Y))
    Y[:m] = X[:m]
    return np.fft.irfft(Y, n_out) * (n_out / len(x))


def voice_with(sfx, text, at=0.18, sfx_gain=0.55, **kw):
    v = speak(text, **kw)
    out = silence(max(len(sfx) / SR, at + len(v) / SR) + 0.05)
    place(out, sfx * sfx_gain, 0)
    place(out, v, at)
    return out


# ---------------------------------------------------------------- finishing
def level(x):
    x = x - np.mean(x)
    active = x[np.abs(x) > 10 ** (-40 / 20) * np.max(np.abs(x))]
    rms = np.sqrt(np.mean(active ** 2)) if len(active) else 1e-9
    x = x * (10 ** (TARGET_RMS_DB / 20) / rms)
    # soft limiter: transparent below half the ceiling, never above it
    knee = LIMIT * 0.5
    mag = np.abs(x)
    over = mag > knee
    y = x.copy()
    y[over] = np.sign(x[over]) * (knee + (LIMIT - knee) * np.tanh((mag[over] - knee) / (LIMIT - knee)))
    return y


def fade(x, fin=0.004, fout=0.04):
    x = x.copy()
    a, b = int(fin * SR), int(fout * SR)
    x[:a] *= np.linspace(0, 1, a)
    x[-b:] *= np.linspace(1, 0, b) ** 2
    return x


def finish(x, name):
    if len(x) > MAX_LEN * SR:
        raise SystemExit(f'{name}: {len(x) / SR:.2f} s is longer than {MAX_LEN} s')
    return fade(level(x))


def write_ogg(x, path, name):
    pcm = (np.clip(x, -1, 1) * 32767).round().astype('<i2')
    serial = zlib.crc32(name.encode()) & 0x7fffffff
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, 's.wav')
        with wave.open(wav, 'wb') as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(SR)
            w.writeframes(pcm.tobytes())
        subprocess.run(['oggenc', '-Q', '-q', '4', '-s', str(serial), '--discard-comments', '-o', path, wav],
                       check=True)


# ---------------------------------------------------------------- the set
GO_WORDS = {1: '원 고', 2: '투 고', 3: '쓰리 고', 4: '포 고', 5: '파이브 고', 6: '식스 고', 7: '세븐 고',
            8: '에잇 고', 9: '나인 고'}


def recipes():
    C5, E5, G5, C6 = note('C', 5), note('E', 5), note('G', 5), note('C', 6)
    r = {
        'btn': sound_btn,
        'start': sound_start,
        'match': sound_match,
        'mismatch': sound_mismatch,
        'shake': lambda: voice_with(rattle(), '흔들기', at=0.3, sfx_gain=0.7),
        'bomb': lambda: voice_with(boom(), '폭탄!', at=0.25, sfx_gain=0.8),
        'kiss': lambda: voice_with(smooch(), '쪽!', at=0.12, sfx_gain=0.7),
        'sanda': lambda: voice_with(boing(), '뻑!', at=0.05, sfx_gain=0.45),
        'pansl': lambda: voice_with(np.concatenate([snap(71, 1.2), snap(72, 1.2)[: int(0.1 * SR)]]), '따닥!',
                                    at=0.22, sfx_gain=0.8),
        'guang3': lambda: voice_with(chime([C5, E5, G5]), '삼광!', at=0.25),
        'guang4': lambda: voice_with(chime([C5, E5, G5, C6]), '사광!', at=0.3),
        'guang5': lambda: voice_with(chime([C5, E5, G5, C6, note('E', 6)]), '오광!', at=0.35),
        'godori': lambda: voice_with(chirp_bird(), '고도리!', at=0.3, sfx_gain=0.5),
        'hongdan': lambda: voice_with(chime([note('A', 5), note('C#', 6)]), '홍단!', at=0.2),
        'chodan': lambda: voice_with(chime([note('F', 5), note('A', 5)]), '초단!', at=0.2),
        'chungdan': lambda: voice_with(chime([note('D', 5), note('F#', 5)]), '청단!', at=0.2),
        'stop': lambda: voice_with(chime([G5, C5], gap=0.12), '스톱!', at=0.25),
        'win': lambda: voice_with(chime([C5, E5, G5, C6, G5, C6], gap=0.09, tau=0.35, dur=0.9),
                                  '이겼다! 축하해요!', at=0.5, speed=180, pitch=65),
        'lose': lambda: voice_with(chime([note('E', 5), note('D#', 5), note('D', 5), note('C#', 5)], gap=0.22,
                                         tau=0.4, dur=0.8), '아이고, 졌다.', at=0.9, speed=135, pitch=40),
    }
    for n, word in GO_WORDS.items():
        steps = [C5 * 2 ** (k / 12) for k in (0, 4, 7)]
        lift = 2 ** ((n - 1) / 12)
        r[f'go{n}'] = (lambda word=word, steps=steps, lift=lift:
                       voice_with(chime([f * lift for f in steps], gap=0.06), word + '!', at=0.2))
    return r


ORDER = ['btn', 'start', 'shake', 'bomb', 'match', 'mismatch', 'kiss', 'sanda', 'pansl', 'guang3', 'guang4',
         'guang5', 'godori', 'hongdan', 'chodan', 'chungdan'] + [f'go{n}' for n in range(1, 10)] + \
        ['stop', 'win', 'lose']


def build_sounds(out_dir):
    rec = recipes()
    for name in ORDER:
        x = finish(rec[name](), name)
        write_ogg(x, os.path.join(out_dir, name + '.ogg'), name)
    return ORDER

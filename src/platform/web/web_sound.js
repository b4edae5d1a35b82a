// The page's sounds: Web Audio, and the build's MP3 copies fetched once
// the title shows, checked against what the build recorded and cut to
// the WAV's own samples. Module.page hands the game's calls here.
/* global Module */
Module.sound = (function () {
  'use strict';
  const SOUND_RATE = 22050;
  const sounds = [];
  let audio = null;
  let voiceSerial = 0;

  // Made while the first question is read, so its slow start (a third of a
  // second on some machines) is not on the way to the title; it runs once
  // the player has answered. At the sounds' own rate, decoding them
  // does not resample them (the native mixer runs at that rate too).
  function makeAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    try {
      return new Context({ sampleRate: SOUND_RATE });
    } catch (e) {
      return new Context();
    }
  }

  function unlockAudio() {
    if (!audio) audio = makeAudio();
    if (audio && audio.state === 'suspended') audio.resume().catch(() => {});
  }

  // The sounds come after the title: the page fetches the build's MP3
  // copies (Module.soundFiles lists them) once the title is on the screen,
  // so the title waits for none of them. A handle is given at once; a play
  // asked for before its sound is ready starts when it is.
  function loadSound(path, voices) {
    const file = Module.soundFiles && Module.soundFiles[path];
    if (!file) return -1;
    sounds.push({ id: sounds.length, file: file, requested: false, buffer: null,
      voices: new Array(voices).fill(null), pending: [], volume: 1, gain: null });
    fetchSounds();
    return sounds.length - 1;
  }

  // Two at a time, a sound the game wants to play first, then in the
  // game's order: the title's call is not kept behind the music.
  const FETCHES_AT_ONCE = 2;
  let soundsReleased = false;
  let fetching = 0;

  function releaseSounds() {
    soundsReleased = true;
    fetchSounds();
  }

  function fetchSounds() {
    if (!soundsReleased || Module.page.halted()) return;
    if (!audio) audio = makeAudio();
    if (!audio) return;
    while (fetching < FETCHES_AT_ONCE) {
      const waiting = sounds.filter((w) => !w.requested);
      if (!waiting.length) return;
      const s = waiting.find((w) => w.pending.length) || waiting[0];
      s.requested = true;
      fetching++;
      arrive(s).then((buffer) => {
        s.buffer = buffer;
        Module.page.stats.soundsReady++;
        Module.page.stats.lastSoundAt = performance.now();
        s.pending.splice(0).forEach((loop) => playSound(s.id, loop));
        if (Module.page.stats.soundsReady === sounds.length && Module.offline) Module.offline.keep();
      }, (why) => {
        Module.page.halt('tovak-action: ' + s.file.file + ': ' + why);
      }).then(() => {
        fetching--;
        fetchSounds();
      });
    }
  }

  // The sound's samples, or a rejection with what was wrong with its file:
  // it must arrive whole, as the build made it, and decode.
  async function arrive(s) {
    const f = s.file;
    let bytes;
    try {
      const response = await fetch(f.file);
      if (!response.ok) throw response.status === 404 ? 'file not found' : 'the server answered ' + response.status;
      bytes = new Uint8Array(await response.arrayBuffer());
    } catch (e) {
      throw typeof e === 'string' ? e : 'cannot be fetched (' + e.message + ')';
    }
    if (bytes.length < f.bytes) throw 'file is cut short (' + bytes.length + ' of its ' + f.bytes + ' bytes arrived)';
    if (bytes.length > f.bytes) throw 'file is damaged (' + bytes.length + ' bytes where the build made ' + f.bytes + ')';
    if (crc32(bytes) !== f.crc32) throw 'file is damaged (its CRC-32 is not the one the build recorded)';
    let decoded;
    try {
      decoded = await audio.decodeAudioData(bytes.buffer);
    } catch (e) {
      throw 'not an MP3 sound that can be decoded (the browser refused it)';
    }
    return trimmed(decoded, f);
  }

  // The WAV's own samples out of the decoded stream. A decoder gives the
  // encoder's and its own delay first and the last frame's padding after
  // (the build wrote no tag that would let it cut them): cut off, the sound
  // starts at once and a loop goes from its last sample to its first. A
  // decoder that gave less than the whole stream cut from the start. At
  // another rate than the file's, the browser has resampled it.
  function trimmed(decoded, f) {
    const scale = decoded.sampleRate / f.rate;
    const length = Math.round(f.samples * scale);
    if (decoded.length < length) {
      throw 'not an MP3 sound that can be decoded (' + decoded.length + ' samples, fewer than the ' + length +
        ' the build made)';
    }
    const cutByDecoder = Math.round(f.stream * scale) - decoded.length;
    const skip = Math.max(0, Math.min(Math.round(f.delay * scale) - cutByDecoder, decoded.length - length));
    const out = audio.createBuffer(decoded.numberOfChannels, length, decoded.sampleRate);
    for (let c = 0; c < decoded.numberOfChannels; ++c) {
      out.copyToChannel(decoded.getChannelData(c).subarray(skip, skip + length), c);
    }
    return out;
  }

  const CRC_TABLE = new Int32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c;
  });

  function crc32(bytes) {
    let c = -1;
    for (let i = 0; i < bytes.length; ++i) c = CRC_TABLE[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
    return (c ^ -1) >>> 0;
  }

  function silence(voice) {
    if (voice && !voice.ended) {
      voice.ended = true;
      try { voice.node.stop(); } catch (e) { /* never started */ }
    }
  }

  // Always from the start, on a free voice or else the one playing longest.
  function playSound(id, loop) {
    const s = sounds[id];
    if (!s || !audio) return;
    if (!s.buffer) {
      s.pending.push(loop);
      if (s.pending.length > s.voices.length) s.pending.shift();
      return;
    }
    let v = s.voices.findIndex((voice) => !voice || voice.ended);
    if (v < 0) {
      v = 0;
      for (let i = 1; i < s.voices.length; ++i) if (s.voices[i].serial < s.voices[v].serial) v = i;
    }
    silence(s.voices[v]);
    const node = audio.createBufferSource();
    node.buffer = s.buffer;
    node.loop = !!loop;
    node.connect(soundOutput(s));
    const voice = { node: node, serial: ++voiceSerial, ended: false };
    node.onended = () => { voice.ended = true; };
    node.start();
    s.voices[v] = voice;
  }

  // Every voice of a sound goes out through the sound's own gain, made on
  // its first play; at 100 % it passes the samples unchanged.
  function soundOutput(s) {
    if (!s.gain) {
      s.gain = audio.createGain();
      s.gain.gain.value = s.volume;
      s.gain.connect(audio.destination);
    }
    return s.gain;
  }

  function setSoundVolume(id, percent) {
    const s = sounds[id];
    if (!s) return;
    s.volume = percent / 100;
    if (s.gain) s.gain.gain.value = s.volume;
  }

  function stopSound(id) {
    const s = sounds[id];
    if (!s) return;
    s.pending.length = 0;
    s.voices.forEach(silence);
  }

  function make() {
    if (!audio) audio = makeAudio();
  }

  return { make, unlock: unlockAudio, release: releaseSounds, load: loadSound, play: playSound, stop: stopSound,
    setVolume: setSoundVolume };
})();

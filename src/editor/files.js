// Stages in and out of the page: the shipped stages, a local file, the
// download, and the share link (the bytes deflated into the fragment).
// A file or a link comes from anyone: each is read no further than the
// game reads a stage file (limits.js), so a few hundred bytes that inflate
// to gigabytes cost the page no more than a stage does.
'use strict';

// The longest fragment a stage file can need: one of the largest size that
// does not compress at all, deflated (5 bytes a block of at most 65535),
// in base64.
const LINK_TEXT_MAX = Math.ceil(
  (TOVAK_LIMITS.STAGE_FILE_MAX_BYTES + 5 * Math.ceil(TOVAK_LIMITS.STAGE_FILE_MAX_BYTES / 65535 + 1)) * 4 / 3);
// Deflate grows a byte to about a thousand at most: the data goes in by
// slices this small, so what the browser inflates past the bound before
// the page stops it stays under a megabyte.
const INFLATE_SLICE = 512;

function bytesToString(u8) {
  let s = '';
  for (let i = 0; i < u8.length; ++i) s += String.fromCharCode(u8[i]);
  return s;
}

function stringToBytes(s) {
  const u8 = new Uint8Array(s.length);
  for (let i = 0; i < s.length; ++i) u8[i] = s.charCodeAt(i) & 0xff;
  return u8;
}

async function readStream(stream) {
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

async function deflateRaw(u8) {
  return readStream(new Blob([u8]).stream().pipeThrough(new CompressionStream('deflate-raw')));
}

// The inflated bytes, or null as soon as more than `max` have come out;
// throws where the data does not inflate (cut short, altered, junk after).
async function inflateRawAtMost(u8, max) {
  const stream = new DecompressionStream('deflate-raw');
  const writer = stream.writable.getWriter();
  const reader = stream.readable.getReader();
  let stopped = false;
  const feeding = (async () => {
    for (let at = 0; at < u8.length && !stopped; at += INFLATE_SLICE) {
      await writer.write(u8.subarray(at, at + INFLATE_SLICE));
    }
    if (!stopped) await writer.close();
  })();
  feeding.catch(() => {});  // a failure shows on the reading side too
  const chunks = [];
  let total = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > max) {
        stopped = true;
        return null;
      }
      chunks.push(value);
    }
  } finally {
    if (stopped) {
      reader.cancel().catch(() => {});
      writer.abort().catch(() => {});
    }
  }
  await feeding;
  const out = new Uint8Array(total);
  let at = 0;
  for (const c of chunks) {
    out.set(c, at);
    at += c.length;
  }
  return out;
}

function toBase64Url(u8) {
  return btoa(bytesToString(u8)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// Gives the bytes, or throws with what is wrong with the text.
function fromBase64Url(text) {
  const bad = text.search(/[^A-Za-z0-9_-]/);
  if (bad >= 0) throw new Error(T('linkNotBase64', bad + 1, text[bad]));
  if (text.length % 4 === 1) throw new Error(T('linkBadLength'));
  const b64 = text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice(0, (4 - (text.length % 4)) % 4);
  return stringToBytes(atob(b64));
}

async function shareFragment(rows) {
  return '#s=' + toBase64Url(await deflateRaw(stringToBytes(stageBytes(rows))));
}

// Reads a stage from a location's fragment: {rows}, {error}, or {} when the
// fragment holds no stage at all.
async function stageFromFragment(hash) {
  const m = /^#s=(.*)$/.exec(hash);
  if (!m) return {};
  if (m[1].length > LINK_TEXT_MAX) {
    return { error: T('linkTooLong', m[1].length) };
  }
  let packed;
  try {
    packed = fromBase64Url(m[1]);
  } catch (e) {
    return { error: T('linkDamaged', e.message) };
  }
  if (packed.length === 0) return { error: T('linkEmpty') };
  let bytes;
  try {
    bytes = await inflateRawAtMost(packed, TOVAK_LIMITS.STAGE_FILE_MAX_BYTES);
  } catch (e) {
    return { error: T('linkNoInflate') };
  }
  if (!bytes) return { error: T('linkBadStage', T('stageTooLong')) };
  const parsed = parseStage(bytesToString(bytes));
  if (parsed.error) return { error: T('linkBadStage', parsed.error) };
  return parsed;
}

async function fetchStage(url) {
  const res = await fetch(url);
  if (!res.ok) throw new Error(`${url}: ${res.status}`);
  return bytesToString(new Uint8Array(await res.arrayBuffer()));
}

// A file too big for a stage is refused by its size, unread; the rest is
// read no further than the bound, in case it grew since it was chosen.
async function readLocalFile(file) {
  const max = TOVAK_LIMITS.STAGE_FILE_MAX_BYTES;
  if (file.size > max) return { error: `${file.name}: ${T('stageTooLong')}` };
  let buf;
  try {
    buf = await file.slice(0, max + 1).arrayBuffer();
  } catch (e) {
    return { error: T('cannotRead', file.name) };
  }
  const parsed = parseStage(bytesToString(new Uint8Array(buf)));
  if (parsed.error) return { error: `${file.name}: ${parsed.error}` };
  return parsed;
}

function downloadStage(rows, name) {
  const blob = new Blob([stringToBytes(stageBytes(rows))], { type: 'application/octet-stream' });
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

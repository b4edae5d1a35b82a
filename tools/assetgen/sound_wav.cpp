/*
 * Builds the whole WAV file in memory, a 44-byte header followed by the samples, then writes it in
 * one call. Numbers go out byte by byte, low byte first, so the result does not depend on the
 * host's byte order.
 */
#include "sound_wav.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& pcm, int sampleRate,
                  std::string& error) {
  const uint32_t dataBytes = uint32_t(pcm.size() * 2);
  std::vector<uint8_t> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // Counts the bytes after this field: 22050 samples make 44100 data bytes, so 44136 is stored.
  Put32(bytes, 36 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  Put32(bytes, 16);
  Put16(bytes, 1);  // PCM
  Put16(bytes, 1);  // mono
  Put32(bytes, uint32_t(sampleRate));
  Put32(bytes, uint32_t(sampleRate) * 2);
  Put16(bytes, 2);  // bytes per frame
  Put16(bytes, 16);
  PutTag(bytes, "data");
  Put32(bytes, dataBytes);
  for (int16_t s : pcm) Put16(bytes, uint16_t(s));

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
  int writeErrno = errno;
  // Closing flushes buffered data and can fail even after a full fwrite. It is tested first so
  // that the file is closed in both cases.
  if (std::fclose(f) != 0 || written != bytes.size()) {
    error = path + ": " + std::strerror(written != bytes.size() ? writeErrno : errno);
    return false;
  }
  return true;
}

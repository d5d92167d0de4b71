#pragma once

#include "online/CatalogRecords.h"

#include <juce_core/juce_core.h>
#include <zlib.h>

#include <optional>
#include <vector>

// Share packages for tests, written byte by byte so that a test can make an archive lie:
// declared sizes that differ from the content, links and other file modes, any entry name.
namespace orlune::test
{
struct ZipEntrySpec
{
    juce::String name;
    juce::MemoryBlock content;
    bool deflate = true;
    std::optional<juce::int64> declaredSize{}; // the uncompressed size the headers state
    juce::uint32 externalAttributes = 0;       // the Unix mode sits in the top 16 bits
};

inline juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

inline ZipEntrySpec entry (const juce::String& name, const juce::String& text)
{
    return { name, bytesOf (text) };
}

// Unix modes for ZipEntrySpec::externalAttributes.
inline constexpr juce::uint32 regularFileMode = 0100644u << 16;
inline constexpr juce::uint32 folderMode = 0040755u << 16;
inline constexpr juce::uint32 linkMode = 0120777u << 16;

// A ZIP archive of the entries, in order. `totalSize` pads the archive with an end-of-archive
// comment to exactly that many bytes (when it is large enough).
inline juce::MemoryBlock makeZip (const std::vector<ZipEntrySpec>& entries, juce::int64 totalSize = 0)
{
    juce::MemoryOutputStream out;
    juce::MemoryOutputStream directory;

    for (const auto& spec : entries)
    {
        juce::MemoryOutputStream stored;
        if (spec.deflate)
        {
            juce::GZIPCompressorOutputStream deflater (stored, 9, juce::GZIPCompressorOutputStream::windowBitsRaw);
            deflater.write (spec.content.getData(), spec.content.getSize());
            deflater.flush();
        }
        else
        {
            stored << spec.content;
        }

        const auto crc = (juce::uint32) crc32 (0, static_cast<const Bytef*> (spec.content.getData()),
                                               (uInt) spec.content.getSize());
        const auto size = (juce::uint32) spec.declaredSize.value_or ((juce::int64) spec.content.getSize());
        const auto name = spec.name.toRawUTF8();
        const auto nameBytes = (short) spec.name.getNumBytesAsUTF8();
        const auto offset = (juce::uint32) out.getPosition();
        const short method = spec.deflate ? 8 : 0;

        const auto writeCommon = [&] (juce::OutputStream& s)
        {
            s.writeShort (20);       // version needed
            s.writeShort (1 << 11);  // UTF-8 names
            s.writeShort (method);
            s.writeShort (0);        // time
            s.writeShort ((1 << 5) | 1 | (44 << 9)); // 1 January 2024
            s.writeInt ((int) crc);
            s.writeInt ((int) stored.getDataSize());
            s.writeInt ((int) size);
            s.writeShort (nameBytes);
            s.writeShort (0);        // extra field length
        };

        out.writeInt (0x04034b50);
        writeCommon (out);
        out.write (name, (size_t) nameBytes);
        out << stored.getMemoryBlock();

        directory.writeInt (0x02014b50);
        directory.writeShort (0x0314); // made by Unix
        writeCommon (directory);
        directory.writeShort (0); // comment length
        directory.writeShort (0); // disk
        directory.writeShort (0); // internal attributes
        directory.writeInt ((int) spec.externalAttributes);
        directory.writeInt ((int) offset);
        directory.write (name, (size_t) nameBytes);
    }

    const auto directoryStart = out.getPosition();
    out << directory.getMemoryBlock();
    const auto endRecordStart = out.getPosition();
    const auto commentBytes = (int) juce::jlimit ((juce::int64) 0, (juce::int64) 65535, totalSize - endRecordStart - 22);

    out.writeInt (0x06054b50);
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) entries.size());
    out.writeShort ((short) entries.size());
    out.writeInt ((int) directory.getDataSize());
    out.writeInt ((int) directoryStart);
    out.writeShort ((short) commentBytes);
    out.writeRepeatedByte (0, (size_t) commentBytes);
    return out.getMemoryBlock();
}

inline juce::File writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.getParentDirectory().createDirectory();
    if (bytes.isEmpty())
    {
        // replaceWithData would delete the file for no bytes
        file.deleteFile();
        file.create();
    }
    else
    {
        file.replaceWithData (bytes.getData(), bytes.getSize());
    }
    return file;
}

// The ids of the package the fixtures build.
inline const juce::String fixturePackageId ("community-night-owl-deep-bass-0123456789abcdef");
inline const juce::String fixturePresetId ("preset-0123456789abcdef");

inline juce::String fixtureManifest (const juce::String& title = "Deep Bass")
{
    return R"({"package_schema_version": 2, "format": "orlune.orlshare", "asset_class": "pure_synth", )"
           R"("package_id": ")" + fixturePackageId + R"(", "preset_id": ")" + fixturePresetId
           + R"(", "title": ")" + title + R"(", "creator": "Night Owl", "author": "Night Owl"})";
}

inline juce::String fixturePresetXml()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           "\n<PARAMS_V2><PARAM id=\"MASTER_LEVEL\" value=\"0.5\"/></PARAMS_V2>\n";
}

inline juce::String fixtureSidecar (const juce::String& name = "Deep Bass", const juce::String& author = "Night Owl")
{
    return R"({"name": ")" + name + R"(", "author": ")" + author + R"(", "source": "Installed"})";
}

// The three files of a sound package, in the format's order.
inline std::vector<ZipEntrySpec> packageEntries (const juce::String& manifest = fixtureManifest(),
                                                 const juce::String& meta = fixtureSidecar())
{
    return { entry ("manifest.json", manifest), entry ("preset.orlpreset", fixturePresetXml()),
             entry ("preset.orlpreset.meta.json", meta) };
}

// The catalog detail the fixture package was downloaded for.
inline online::DetailResponse fixtureDetail()
{
    online::DetailResponse detail;
    detail.item.id = 42;
    detail.item.slug = "deep-bass";
    detail.item.title = "Deep Bass";
    detail.item.assetClass = "pure_synth";
    detail.delivery.packageId = fixturePackageId;
    detail.delivery.presetId = fixturePresetId;
    detail.delivery.version = "1.0.0";
    detail.delivery.available = detail.delivery.availableKnown = true;
    detail.packageId = fixturePackageId;
    detail.packageSchemaVersion = 2;
    return detail;
}
} // namespace orlune::test

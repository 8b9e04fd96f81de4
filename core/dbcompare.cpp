#include "core/dbcompare.h"

#include "core/binstream.h"
#include "core/data.h"
#include "core/database.h"
#include "core/table.h"

#include <QHash>

#include <cstring>
#include <vector>

namespace {

// The bytes of one record, as a range of a stream's or a file's bytes.
struct Bytes {
    const char* data = nullptr;
    qsizetype size = 0;
    bool operator==(const Bytes& o) const { return size == o.size && (size == 0 || std::memcmp(data, o.data, size_t(size)) == 0); }
};

// The objects a few positions on in both indexes, then the IDs and owner lists of those nearer,
// are fetched ahead: the check reads little of most objects, long after they were made, so that
// nearly every read would otherwise wait for memory.
void FetchAhead(const CDataIndex& built, const CDataIndex& loaded, int i)
{
    constexpr int kAhead = 8;
    for (const CDataIndex* index : {&built, &loaded}) {
        if (i + kAhead < index->GetCount())
            __builtin_prefetch(index->At(i + kAhead));
        if (i + kAhead / 2 < index->GetCount()) {
            const CData* p = index->At(i + kAhead / 2);
            __builtin_prefetch(p->GetID().constData());
            __builtin_prefetch(p->GetOwners().constData());
        }
    }
}

// The check, with built's record of its i-th object at the range builtRecord(i, object) gives
// of the bytes builtBytes() gives once all are taken (or, with builtFixed, at any time).
// loaded's records are written one after another into one stream, each compared by its range;
// with builtFixed the stream is compared and emptied whenever it holds a chunk, so that it stays
// small (no copies of a growing whole, and bytes still in the cache when compared).
template <class BuiltRecord, class BuiltBytes>
QStringList Differing(const CDataBase& built, CDataBase& loaded, BuiltRecord&& builtRecord, BuiltBytes&& builtBytes,
                      bool builtFixed)
{
    constexpr qsizetype kChunk = 32 * 1024;
    QStringList differing;
    if (loaded.GetObjectCount() != built.GetObjectCount())
        differing.append(QStringLiteral("%1 objects built, %2 loaded").arg(built.GetObjectCount()).arg(loaded.GetObjectCount()));
    // Each object gives at most one line, in index order. Without builtFixed loaded's records are
    // compared once all are written, so that the stream grows as a whole instead of being cut for each.
    struct Written {
        int object;
        std::pair<qsizetype, qsizetype> built;
        qsizetype from, to;
    };
    const CDataIndex& builtIndex = built.GetIndex();
    const CDataIndex& loadedIndex = loaded.GetIndex();
    std::vector<Written> written;
    written.reserve(size_t(builtIndex.GetCount()));
    std::vector<QString> lines(size_t(builtIndex.GetCount()));
    CBinOStream records;
    const auto compareWritten = [&] {
        const char* all = records.Data().constData();
        const char* builtAll = builtBytes();
        for (const Written& w : written)
            if (!(Bytes{builtAll + w.built.first, w.built.second - w.built.first} == Bytes{all + w.from, w.to - w.from}))
                lines[size_t(w.object)] = builtIndex.At(w.object)->GetID() + QStringLiteral(": record differs");
        written.clear();
        records.Clear();
    };
    // The owners named in lists that differ are mostly a few tables named again and again: each
    // is looked up in loaded once (only owner lists change below, so what was found stays).
    QHash<QString, IDPTR> owners;
    const auto ownerRef = [&](const QString& id) -> const IDPTR& {
        auto it = owners.constFind(id);
        if (it == owners.constEnd())
            it = owners.insert(id, loaded.Get(id));
        return it.value();
    };
    int near = -1; // both indexes are in ID order: each object is looked for from the last
    for (int i = 0; i < builtIndex.GetCount(); ++i) {
        FetchAhead(builtIndex, loadedIndex, i);
        const CData* a = builtIndex.At(i);
        CData* b = loadedIndex.FindNear(a->GetID(), near).MP;
        if (!b) {
            lines[size_t(i)] = a->GetID() + QStringLiteral(": missing");
            continue;
        }
        if (b->GetClassName() != a->GetClassName()) {
            lines[size_t(i)] = a->GetID() + QStringLiteral(": class ") + b->GetClassName();
            continue;
        }
        // A reload reverses owner lists, as the record format prescribes, and a table whose record
        // names a child that comes later in the file takes it with ownership, where the text
        // sources let rule tables hold their children without. So every built owner must be
        // there, and every other owner must be a table that holds the object; the records are
        // then compared with the built owner list. A list already in the built order (one owner,
        // the common case) is left as it is.
        const QList<QString>& builtOwners = a->GetOwners();
        const QList<QString>& loadedOwners = b->GetOwners();
        if (loadedOwners != builtOwners) {
            QStringList wrongOwners;
            for (const QString& owner : builtOwners)
                if (!loadedOwners.contains(owner))
                    wrongOwners.append(QStringLiteral("lost ") + owner);
            for (const QString& owner : loadedOwners) {
                if (builtOwners.contains(owner))
                    continue;
                const auto* table = dynamic_cast<const CTable*>(ownerRef(owner).MP);
                if (!table || !table->GetChildren().Find(a->GetID()).MP)
                    wrongOwners.append(QStringLiteral("extra ") + owner);
            }
            if (!wrongOwners.isEmpty()) {
                lines[size_t(i)] = a->GetID() + QStringLiteral(": owners ") + wrongOwners.join(u',');
                continue;
            }
            const QList<QString> reloadedOrder = loadedOwners;
            for (const QString& owner : reloadedOrder)
                b->RemoveOwner(ownerRef(owner));
            for (auto it = builtOwners.crbegin(); it != builtOwners.crend(); ++it)
                b->AddOwner(ownerRef(*it));
        }
        const std::pair<qsizetype, qsizetype> builtRange = builtRecord(i, a);
        const qsizetype from = records.Size();
        b->Write(records);
        written.push_back({i, builtRange, from, records.Size()});
        if (builtFixed && records.Size() >= kChunk)
            compareWritten();
    }
    compareWritten();
    for (QString& line : lines)
        if (!line.isNull())
            differing.append(std::move(line));
    return differing;
}

QStringList DifferingWritingBoth(const CDataBase& built, CDataBase& loaded)
{
    CBinOStream records;
    return Differing(
        built, loaded,
        [&records](int, const CData* a) {
            const qsizetype from = records.Size();
            a->Write(records);
            return std::pair<qsizetype, qsizetype>(from, records.Size());
        },
        [&records] { return records.Data().constData(); }, false);
}

} // namespace

QStringList DifferingObjects(const CDataBase& built, CDataBase& loaded) { return DifferingWritingBoth(built, loaded); }

QStringList DifferingObjects(const CDataBase& built, CDataBase& loaded, const QByteArray& file, const RecordBodies& bodies)
{
    // The bodies are taken only when they can be built's: one for each object, in order, inside
    // the file.
    bool fit = qsizetype(bodies.size()) == qsizetype(built.GetObjectCount());
    qsizetype last = 0;
    for (size_t i = 0; fit && i < bodies.size(); ++i) {
        fit = bodies[i].first >= last && bodies[i].second >= bodies[i].first && bodies[i].second <= file.size();
        last = bodies[i].second;
    }
    if (!fit)
        return DifferingWritingBoth(built, loaded);
    return Differing(
        built, loaded, [&](int i, const CData*) { return bodies[size_t(i)]; }, [&] { return file.constData(); }, true);
}

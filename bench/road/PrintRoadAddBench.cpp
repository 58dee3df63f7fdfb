// The print road at its sizes, each step over several runs:
//   raw read       cat of a 2 GB PRN file (8 planes, 2 bits) after it has
//                  been read back once
//   add road       the file becomes a task in the list, without its preview
//                  (target <= 0.02 x raw read) and with it (<= 0.25 x)
//   hot folder     cp into the print hot folder: the task's row appears
//                  within 3 s of the copy's end plus the road
//   history        10,000 records (limit raised): the start-up fill (file
//                  read and table filled) and a rebuild, against a bare
//                  QStandardItemModel filled with the same texts (<= 2 x,
//                  under 0.5 s), each taking its turn with the others
// The simulated board answers the configuration reads.
// Usage: bench_road [folder] [size in MiB, default 2048] [runs, default 5]
#include "AutoPrintMamager.h"
#include "BenchPrnFile.h"
#include "BenchStats.h"
#include "HistoryTaskManager.h"
#include "PrintTaskManager.h"
#include "PrnToBmpConverter.h"
#include "TaskAddRoad.h"
#include "TaskConfigManager.h"
#include "TaskRecord.h"
#include "TaskTableModel.h"
#include "TrelvoPrinterSim.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kHistoryRecords = 10000;

QString identity(const QString &text)
{
    return text;
}

// The task table and the history table as the window holds them.
struct Tables
{
    QStandardItemModel tasks, history;
    TaskTableModel model{&tasks, &history, identity};
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    const uint64_t mib = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 2048;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    QTemporaryDir work(base + "/bench_road_XXXXXX");
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot make a folder in %s\n", qPrintable(base));
        return 1;
    }
    const QString program = work.path();
    QDir(program).mkpath("System");
    QDir(program).mkpath("hot");
    QDir(program).mkpath("TrelvoPrinter");
    if (tlsimSetStateDir(QFile::encodeName(program + "/board").constData()) != 0) {
        std::fprintf(stderr, "the simulated board did not start\n");
        return 1;
    }

    const QString path = program + "/road.prn";
    const QString quoted = "'" + path + "'";
    TL_PRN_IMAGE_INFO info{};
    std::printf("making %llu MiB PRN file %s ...\n", static_cast<unsigned long long>(mib), qPrintable(path));
    if (!bench::makeFile(path, mib << 20, 20000, &info)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("raster %u x %u px, %u planes, %u-bit, %lld bytes; %s\n", info.nWidth, info.nHeight,
                info.nColorChannelNum, info.nDotBit, static_cast<long long>(QFile(path).size()),
                bench::load().c_str());

    bench::shell("sync; cat " + quoted + " > /dev/null");
    const bench::Timing raw = bench::timeRuns(runs, [&] { return bench::shell("cat " + quoted + " > /dev/null"); });

    // --- the add road ---
    TaskConfigManager config(program, nullptr);
    PrintTaskManager tasks(program);
    TaskAddRoad road(config, tasks, program);
    const auto addOnce = [&](const QString &file) {
        const TaskAddRoad::Result r = road.add(file, {});
        if (r.outcome != TaskAddRoad::Outcome::Added)
            std::fprintf(stderr, "add failed: %s\n", qPrintable(r.message));
        return r.outcome == TaskAddRoad::Outcome::Added;
    };
    const auto freshList = [&] {
        tasks.clearTasks();
        QFile::remove(path + ".bmp");
    };
    const bench::Timing plain = bench::timeRuns(runs, [&] { return addOnce(path); }, freshList);
    road.setPreviewMaker([](const QString &file) {
        PrnToBmpConverter converter;
        converter.converter(file, false);
    });
    const bench::Timing withPreview = bench::timeRuns(runs, [&] { return addOnce(path); }, freshList);

    // --- the print hot folder: cp, then the watcher's ticks, then the road ---
    const QString hot = program + "/hot";
    bench::makeFile(hot + "/first.prn", 1 << 16, 64, &info);
    AutoPrintMamager watcher(1, hot + "/first.prn");
    Tables hotTables;
    double roadSeconds = 0;
    QElapsedTimer sinceCopy;
    QEventLoop loop;
    QObject::connect(&watcher, &AutoPrintMamager::sigNewFile, [&](const QString &file) {
        QElapsedTimer t;
        t.start();
        const TaskAddRoad::Result r = road.add(file, {});
        if (r.outcome == TaskAddRoad::Outcome::Added)
            hotTables.model.appendTask(r.task, QTime::currentTime());
        roadSeconds = t.nsecsElapsed() / 1e9;
        loop.quit();
    });
    watcher.start();
    std::vector<double> rowAfterCopy, roadInHot;
    for (int i = 0; i < runs; ++i) {
        tasks.clearTasks();
        const QString copy = hot + QStringLiteral("/copy%1.prn").arg(i);
        QFile::remove(copy + ".bmp");
        bench::shell("sync");
        if (!bench::shell("cp " + quoted + " '" + copy + "'"))
            return 1;
        sinceCopy.start();
        // A row that never comes ends the run after a minute.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        rowAfterCopy.push_back(sinceCopy.nsecsElapsed() / 1e9);
        roadInHot.push_back(roadSeconds);
        QFile::remove(copy);
        QFile::remove(copy + ".bmp");
    }
    const bool hotRows = hotTables.model.rowCount() == runs;

    // --- the history table with 10,000 records ---
    const QString small = program + "/small.prn";
    bench::makeFile(small, 1 << 16, 64, &info);
    tasks.clearTasks();
    TaskAddRoad smallRoad(config, tasks, program);
    const TaskAddRoad::Result made = smallRoad.add(small, {});
    if (made.outcome != TaskAddRoad::Outcome::Added) {
        std::fprintf(stderr, "no history record: %s\n", qPrintable(made.message));
        return 1;
    }
    const QString historyFile = program + "/TrelvoPrinter/historyTask.dat";
    {
        HistoryTaskManager writer(program, kHistoryRecords, nullptr);
        writer.setFilePath(historyFile);
        for (int i = 0; i < kHistoryRecords; ++i) {
            TL_PRINT_TASK_EA r = made.task;
            r.nEndState = i % 2 ? TL_TASK_END_FINISHED : TL_TASK_END_CANCELED;
            r.fEndProgress = i % 100;
            r.stTask.stPrintStartTime.wHour = decltype(r.stTask.stPrintStartTime.wHour)(i % 24);
            writer.appendHistoryTask(r);
        }
        writer.saveHistoryTask();
    }
    // What the window's rebuild does.
    const auto records = [](const HistoryTaskManager &history) { return history.tasks(); };
    const auto startFill = [&] {
        HistoryTaskManager history(program, kHistoryRecords, nullptr);
        history.setFilePath(historyFile);
        history.loadHistoryTask();
        Tables tables;
        tables.model.setHistory(records(history));
        return tables.model.historyCount() == kHistoryRecords;
    };
    const auto fileRead = [&] {
        HistoryTaskManager history(program, kHistoryRecords, nullptr);
        history.setFilePath(historyFile);
        history.loadHistoryTask();
        return history.taskCount() == kHistoryRecords;
    };
    HistoryTaskManager history(program, kHistoryRecords, nullptr);
    history.setFilePath(historyFile);
    history.loadHistoryTask();
    Tables tables;
    tables.model.setHistory(records(history));
    const auto rebuild = [&] {
        tables.model.setHistory(records(history));
        return tables.model.historyCount() == kHistoryRecords;
    };
    // The same texts into a bare model.
    QVector<QStringList> texts;
    texts.reserve(kHistoryRecords);
    for (int r = 0; r < kHistoryRecords; ++r) {
        QStringList row;
        for (int c = 0; c < TaskTableModel::HistoryColumns; ++c)
            row << tables.model.historyText(r, c);
        texts << row;
    }
    const auto bareFill = [&] {
        QStandardItemModel model;
        model.setColumnCount(TaskTableModel::HistoryColumns);
        for (const QStringList &row : texts) {
            QList<QStandardItem *> cells;
            for (const QString &t : row)
                cells << new QStandardItem(t);
            model.appendRow(cells);
        }
        return model.rowCount() == kHistoryRecords;
    };
    // In turns, so that the history and its peer see the same load.
    const std::vector<bench::Timing> historyTimes = bench::timeInTurns(runs, {startFill, fileRead, rebuild, bareFill});
    const bench::Timing &fill = historyTimes[0], &read = historyTimes[1], &rebuilt = historyTimes[2],
                        &bare = historyTimes[3];

    std::printf("\n");
    bench::printHeader();
    bench::printRow("raw read (cat, read back once)", raw);
    bench::printRow("add road, no preview", plain, &raw, "raw read", "target <= 0.02");
    bench::printRow("add road, with preview", withPreview, &raw, "raw read", "target <= 0.25");
    bench::Timing hotRow, hotRoad;
    hotRow.runs = rowAfterCopy;
    hotRow.failed = !hotRows;
    hotRoad.runs = roadInHot;
    bench::printRow("hot folder: row after the copy's end", hotRow);
    bench::printRow("hot folder: the road's share of it", hotRoad);
    std::printf("%-44s %10.3f s (target <= 3 s)\n", "hot folder: wait beyond the road (worst)", [&] {
        double worst = 0;
        for (std::size_t i = 0; i < rowAfterCopy.size(); ++i)
            worst = std::max(worst, rowAfterCopy[i] - roadInHot[i]);
        return worst;
    }());
    bench::printRow("history start-up fill, 10,000 records", fill, &bare, "bare model", "target <= 2, < 0.5 s");
    bench::printRow("  of which the file read", read, &bare, "bare model");
    bench::printRow("history rebuild, 10,000 records", rebuilt, &bare, "bare model", "target <= 2, < 0.5 s");
    bench::printRow("bare QStandardItemModel, same texts", bare);
    std::printf("%s\n", bench::load().c_str());
    return plain.failed || withPreview.failed || !hotRows || fill.failed || rebuilt.failed ? 1 : 0;
}

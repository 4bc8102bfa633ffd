// The main of the benchmarks that drive a kelvira-server process: they need Qt's event loop
// objects (processes, sockets), so a QCoreApplication exists while they run.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

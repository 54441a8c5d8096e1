// Cost of keeping API keys encrypted: one encryption and one decryption of a typical key, and
// the key derivation that the crypto service does once when it is created.

#include "aescryptoservice.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using quorvel::AesCryptoService;

namespace {

const QString keyText = QStringLiteral("bench-key-text-of-27-chars!");
// The shape of a typical provider key ("sk-" and 48 characters); not a real key.
const QString apiKey = QStringLiteral("sk-") + QString(48, QLatin1Char('x'));

void BM_Encrypt(benchmark::State &state)
{
    const AesCryptoService service(keyText);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.encryptText(apiKey));
}
BENCHMARK(BM_Encrypt);

void BM_Decrypt(benchmark::State &state)
{
    const AesCryptoService service(keyText);
    const QString stored = service.encryptText(apiKey);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.decryptText(stored));
}
BENCHMARK(BM_Decrypt);

void BM_EncryptDecrypt(benchmark::State &state)
{
    const AesCryptoService service(keyText);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.decryptText(service.encryptText(apiKey)));
}
BENCHMARK(BM_EncryptDecrypt);

void BM_KeyDerivation(benchmark::State &state)
{
    for (auto _ : state) {
        const AesCryptoService service(keyText);
        benchmark::DoNotOptimize(&service);
    }
}
BENCHMARK(BM_KeyDerivation);

/// Console output plus the CPU time per iteration of each run, for the ratios below.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanoseconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto &run : runs)
            nanoseconds[run.benchmark_name()]
                = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto &ns = reporter.nanoseconds;
    if (ns.count("BM_EncryptDecrypt") && ns.count("BM_KeyDerivation")) {
        std::printf("\nencrypt + decrypt of a %lld-character key: %.2f us per pair\n",
            static_cast<long long>(apiKey.size()), ns.at("BM_EncryptDecrypt") / 1000.0);
        std::printf("key derivation (once per run): %.2f us = %.3f of one encrypt + decrypt pair\n",
            ns.at("BM_KeyDerivation") / 1000.0, ns.at("BM_KeyDerivation") / ns.at("BM_EncryptDecrypt"));
    }
    benchmark::Shutdown();
    return 0;
}

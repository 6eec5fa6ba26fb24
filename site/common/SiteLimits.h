#pragma once
#include <QtGlobal>

// What one client may hold of the site: sizes, deadlines and counts. Tests
// and benchmarks shrink or widen them; the defaults suit a small public site.
struct SiteLimits {
    int maxHeadBytes = 16 * 1024;      // request line and headers together
    int maxRequestLineBytes = 8 * 1024;
    int maxApiBodyBytes = 16 * 1024;   // the JSON API
    int maxOtherBodyBytes = 4 * 1024;  // every other path takes no real body
    qint64 headMs = 10000;             // from the first byte (or accept) to the end of the headers
    qint64 bodyMs = 10000;             // plus one second per `minBodyRate` bytes declared
    int minBodyRate = 1024;            // bytes per second a body must keep up
    qint64 idleMs = 60000;             // a kept-alive connection waiting for its next request
    qint64 writeStallMs = 60000;       // an answer the client stops taking
    int sweepMs = 250;                 // how often deadlines are checked
    int maxConnections = 1000;         // HTTP connections in all (also kept under the descriptor limit)
    int maxPerAddress = 100;           // HTTP connections from one address
    int hashWorkers = 2;               // password hashing threads
    int hashQueue = 16;                // hashing jobs waiting or running; past it, 503
};

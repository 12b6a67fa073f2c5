#pragma once
// Set-up, test hooks and shared switches of the service stand-ins (analytics, push messaging and
// the ad SDK). The game talks to App, Analytics, Messaging, Ads::MobileAds and
// Ads::MediationAdapter; only the app's start-up and tests call these.
//
// Implemented: initialisation with a ServiceHost, settings from "services.json" or from code,
// network reachability, a full reset for tests.
// Not yet: several named apps, persistence of the collection switch across runs.

#include <services/ServiceHost.h>
#include <services/ServiceSettings.h>

namespace Services {

// Takes the host for the run: creates the data folder and reads its "services.json". Call once,
// before the game uses any service; a service used before it runs with a default ServiceHost
// (nothing on disk, log to standard error). Calling it again acts as Reset followed by Initialize.
void Initialize(ServiceHost host);

// Test hook: waits for the worker thread to stop (calls still pending are abandoned: their futures
// turn Invalid), deletes the default App and forgets every state, setting and adapter metadata, as
// if the process had ended; ads loading or on screen are dropped without further reports and the
// ad presenter is forgotten (set it again after Initialize). The files in the data folder stay, as on a device. Must
// not be called from a completion callback.
void Reset();

// Where the stand-ins' latencies (the dependency check's, the token's) pass. Off (the default):
// on real time, whatever the host's clock says. On: on the host's clock (ServiceHost::clock),
// which the host moves forward and then calls AdvanceClock; a run whose clock is a test clock then
// gets every answer at the same point of its own time however fast it runs, so a replayed run is
// the same frame for frame. The app sets it once, before Initialize: Initialize keeps it, Reset
// turns it off.
void SetLatenciesOnHostClock(bool on);

// With the latencies on the host's clock: runs every task whose time has come on that clock (on
// the worker thread, as always) and returns once they are done. Otherwise it does nothing. Must
// not be called from a completion callback.
void AdvanceClock();

// Replaces the settings read from "services.json"; applies to calls made from now on.
void SetSettings(const ServiceSettings& settings);
ServiceSettings Settings();

// Whether the device is online; true at start. While false, analytics events are queued in memory
// and written, in order, as soon as it is set back to true, and ad loads fail with a network error.
void SetNetworkReachable(bool reachable);
bool IsNetworkReachable();

}  // namespace Services

# Sourced by scripts/test: a private PulseAudio daemon with a null sink, so the tests play into
# a real sound server and record its monitor. PortAudio reaches it through ALSA's pulse plugin.
# Sets PULSE_SERVER, XDG_RUNTIME_DIR and ALSA_CONFIG_PATH for the tests; stop_sound_server ends
# the daemon and its helper stream by their pids.

start_sound_server() {
  export XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/orvane-test-runtime-$$"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  local log="$XDG_RUNTIME_DIR/pulseaudio.log"
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
    --load="module-null-sink sink_name=orvane_null" \
    --load="module-native-protocol-unix" \
    --load="module-always-sink" \
    --log-target=file:"$log" &
  SOUND_SERVER_PID=$!
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  for _ in $(seq 1 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! pactl info >/dev/null 2>&1; then
    echo "The test sound server did not start; its log:" >&2
    cat "$log" >&2 || true
    return 1
  fi
  pactl set-default-sink orvane_null
  pactl set-default-source orvane_null.monitor

  # ALSA's default device is the sound server for the test processes, whatever the machine's own
  # ALSA configuration says (a user's ~/.asoundrc could point it at a real card).
  if [ -f /usr/share/alsa/alsa.conf ]; then
    printf 'pcm.!default { type pulse }\nctl.!default { type pulse }\n' \
      >"$XDG_RUNTIME_DIR/asound.conf"
    export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$XDG_RUNTIME_DIR/asound.conf"
  fi

  # An idle null sink runs with a 2 s latency, and its monitor then delivers sound late and drops
  # the first seconds of a new stream. A silent stream with a low latency keeps it running like a
  # sound card, so recordings of the monitor start at once and are complete. (100 ms is prompt
  # enough and spares the recording clients many wake-ups.)
  pacat --playback --latency-msec=100 --raw --format=s16le --rate=44100 --channels=2 \
    --stream-name="orvane test keep-alive" /dev/zero &
  SOUND_KEEPER_PID=$!
  # The sink first plays out what it had queued at the old latency (up to 2 s).
  local latency
  for _ in $(seq 1 50); do
    latency=$(pactl list sinks 2>/dev/null | awk '/^[[:space:]]*Latency:/ { print $2; exit }') || true
    [ -n "$latency" ] && [ "$latency" -lt 100000 ] && break
    sleep 0.1
  done
}

stop_sound_server() {
  if [ -n "${SOUND_KEEPER_PID:-}" ]; then
    kill "$SOUND_KEEPER_PID" 2>/dev/null || true
    wait "$SOUND_KEEPER_PID" 2>/dev/null || true
    SOUND_KEEPER_PID=
  fi
  if [ -n "${SOUND_SERVER_PID:-}" ]; then
    kill "$SOUND_SERVER_PID" 2>/dev/null || true
    wait "$SOUND_SERVER_PID" 2>/dev/null || true
    SOUND_SERVER_PID=
  fi
  [ -n "${XDG_RUNTIME_DIR:-}" ] && rm -rf "$XDG_RUNTIME_DIR"
}

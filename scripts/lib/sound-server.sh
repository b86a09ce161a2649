# Sourced by scripts/test: a private PulseAudio daemon with a null sink, so the tests play into
# a real sound server and record its monitor. PortAudio reaches it through ALSA's pulse plugin.
# Sets PULSE_SERVER and XDG_RUNTIME_DIR for the tests; stop_sound_server ends it by its pid.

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
}

stop_sound_server() {
  if [ -n "${SOUND_SERVER_PID:-}" ]; then
    kill "$SOUND_SERVER_PID" 2>/dev/null || true
    wait "$SOUND_SERVER_PID" 2>/dev/null || true
    SOUND_SERVER_PID=
  fi
  [ -n "${XDG_RUNTIME_DIR:-}" ] && rm -rf "$XDG_RUNTIME_DIR"
}

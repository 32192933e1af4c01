# bash completion for vornel-cli
_vornel_cli() {
    local cur prev command
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    command=${COMP_WORDS[1]}
    if [ "$COMP_CWORD" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W "search set passwd help --help --version" -- "$cur")
        return
    fi
    case $prev in
        --interface)
            mapfile -t COMPREPLY < <(compgen -W "$(ls /sys/class/net 2>/dev/null)" -- "$cur")
            return ;;
        --dhcp)
            mapfile -t COMPREPLY < <(compgen -W "on off" -- "$cur")
            return ;;
        --timeout | --id | --ip | --mask | --gateway | --mac)
            return ;;
    esac
    local options="--timeout --interface --help"
    case $command in
        search) options+=" --json" ;;
        set) options+=" --id --ip --mask --gateway --mac --dhcp --json" ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
}
complete -F _vornel_cli vornel-cli

# bash completion for vornel-cli
_vornel_cli() {
    local cur prev command
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    command=${COMP_WORDS[1]}
    if [ "$COMP_CWORD" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W "search set passwd apply history undo watch printers help --help --version" -- "$cur")
        return
    fi
    case $prev in
        --interface)
            mapfile -t COMPREPLY < <(compgen -W "$(ls /sys/class/net 2>/dev/null)" -- "$cur")
            return ;;
        --dhcp)
            mapfile -t COMPREPLY < <(compgen -W "on off" -- "$cur")
            return ;;
        --format)
            mapfile -t COMPREPLY < <(compgen -W "table json csv tsv" -- "$cur")
            return ;;
        --timeout | --passes | --id | --ip | --mask | --gateway | --mac | --since | --interval | --gone-after)
            return ;;
    esac
    local options="--timeout --passes --interface --format --json --help"
    case $command in
        set) options+=" --id --ip --mask --gateway --mac --dhcp --dry-run --force --no-verify" ;;
        apply) options+=" --dry-run --force --no-verify --progress" ;;
        undo) options+=" --last --dry-run --no-verify" ;;
        history) options="--since --events --follow --format --json --help" ;;
        printers) options="--format --json --help" ;;
        watch) options+=" --interval --gone-after --once --metrics" ;;
    esac
    # The plan: a CSV file, or - for standard input (offered with the options once - is typed).
    if [ "$command" = apply ] && [[ $cur != -?* ]]; then
        mapfile -t COMPREPLY < <(
            compgen -W - -- "$cur"
            if [ "$cur" = - ]; then
                compgen -W "$options" -- "$cur"
            else
                compgen -f -X '!*.csv' -- "$cur"
                compgen -d -- "$cur"
            fi)
        return
    fi
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
}
complete -F _vornel_cli vornel-cli

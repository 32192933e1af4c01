<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
 <context>
  <name>messages</name>
  <message>
   <source>ID不能为0!</source>
   <translation>The ID cannot be 0!</translation>
  </message>
  <message>
   <source>请输入一个正整数。</source>
   <translation>Please enter a positive whole number.</translation>
  </message>
  <message>
   <source>IP地址不合法!</source>
   <translation>Invalid IP address!</translation>
  </message>
  <message>
   <source>子网掩码不合法!</source>
   <translation>Invalid subnet mask!</translation>
  </message>
  <message>
   <source>网关地址不合法!</source>
   <translation>Invalid gateway address!</translation>
  </message>
  <message>
   <source>MAC地址不合法!</source>
   <translation>Invalid MAC address!</translation>
  </message>
  <message>
   <source>请输入密码!</source>
   <translation>Please enter the password!</translation>
  </message>
  <message>
   <source>密码必须为8个字符!</source>
   <translation>The password must be 8 characters!</translation>
  </message>
  <message>
   <source>密码含有当前字符集无法表示的字符!</source>
   <translation>The password has characters that the current character set cannot represent!</translation>
  </message>
  <message>
   <source>密码不能为空!</source>
   <translation>The password cannot be empty!</translation>
  </message>
  <message>
   <source>确认密码输入错误!</source>
   <translation>The confirmation does not match the new password!</translation>
  </message>
  <message>
   <source>没有选择要设置的打印机!</source>
   <translation>No printer is selected!</translation>
  </message>
  <message>
   <source>无法记录此次更改，未发送!</source>
   <translation>Cannot record this change, so it was not sent!</translation>
  </message>
  <message>
   <source>无法在更改记录中记下打印机的回应，记录仍为“未知”!</source>
   <translation>Cannot record the printers' answers in the change history: the entries stay “unknown”!</translation>
  </message>
  <message>
   <source>无法打开网络连接（UDP套接字或本机网络接口），程序将退出。</source>
   <translation>Cannot open the network connection (UDP socket or local network interfaces); Vornel will exit.</translation>
  </message>
  <message>
   <source>打印机：%d（%ls）没有回应，设置可能没有生效!</source>
   <translation>Printer %d (%ls) did not answer; the settings may not have taken effect!</translation>
  </message>
  <message>
   <source>无法向打印机：%d（%ls）发送请求!</source>
   <translation>Cannot send the request to printer %d (%ls)!</translation>
  </message>
  <message>
   <source>清空列表，在本机所有网络上重新搜索打印机</source>
   <translation>Clear the list and search for printers again on all of this computer's networks</translation>
  </message>
  <message>
   <source>修改所选打印机的ID、IP地址、子网掩码、网关、MAC地址和DHCP（也可双击该行）</source>
   <translation>Change the selected printer's ID, IP address, subnet mask, gateway, MAC address and DHCP (or double-click its row)</translation>
  </message>
  <message>
   <source>修改所选打印机的密码</source>
   <translation>Change the selected printer's password</translation>
  </message>
  <message>
   <source>打印机列表</source>
   <translation>Printer list</translation>
  </message>
  <message>
   <source>关闭</source>
   <translation>Close</translation>
  </message>
  <message>
   <source>筛选打印机</source>
   <translation>Filter printers</translation>
  </message>
  <message>
   <source>只显示打印机ID、IP地址或MAC地址含有这段文字的打印机（Esc 关闭）</source>
   <translation>Show only the printers whose ID, IP address or MAC address contains this text (Esc closes)</translation>
  </message>
  <message>
   <source>筛选结果</source>
   <translation>Filter result</translation>
  </message>
  <message>
   <source>显示 %d / 共 %d</source>
   <translation>Showing %d of %d</translation>
  </message>
  <message>
   <source>确定</source>
   <translation>OK</translation>
  </message>
  <message>
   <source>校验和错误!&#xd;
打印机：%d 参数设置失败!</source>
   <translation>Checksum error!&#xd;
Printer: %d: setting the parameters failed!</translation>
  </message>
  <message>
   <source>密码错误!&#xd;
打印机：%d 参数设置失败!</source>
   <translation>Wrong password!&#xd;
Printer: %d: setting the parameters failed!</translation>
  </message>
  <message>
   <source>设置超时!&#xd;
打印机：%d 参数设置失败!</source>
   <translation>Setting timed out!&#xd;
Printer: %d: setting the parameters failed!</translation>
  </message>
  <message>
   <source>未知错误(0x%02X)!&#xd;
打印机：%d 参数设置失败!</source>
   <translation>Unknown error (0x%02X)!&#xd;
Printer: %d: setting the parameters failed!</translation>
  </message>
  <message>
   <source>排序(&amp;S)</source>
   <translation>&amp;Sort by</translation>
  </message>
  <message>
   <source>导出为CSV(&amp;E)...</source>
   <translation>&amp;Export as CSV...</translation>
  </message>
  <message>
   <source>导出打印机列表</source>
   <translation>Export the printer list</translation>
  </message>
  <message>
   <source>CSV 文件 (*.csv)</source>
   <translation>CSV files (*.csv)</translation>
  </message>
  <message>
   <source>打印机.csv</source>
   <translation>printers.csv</translation>
  </message>
  <message>
   <source>无法保存文件 %ls：&#xd;
%ls</source>
   <translation>Cannot save the file %ls:&#xd;
%ls</translation>
  </message>
  <message>
   <source>按MAC地址写入：已开启（%ls），每次写入只发给那一台打印机</source>
   <translation>Writes by MAC address: on (%ls): each write goes to that one printer alone</translation>
  </message>
  <message>
   <source>按MAC地址写入：未开启，写入只按IP地址发送。程序没有 CAP_NET_RAW 权限；以 root 运行 setcap cap_net_raw+p %ls 即可开启</source>
   <translation>Writes by MAC address: off, writes go by IP address alone. The program lacks CAP_NET_RAW; as root, setcap cap_net_raw+p %ls turns it on</translation>
  </message>
  <message>
   <source>按MAC地址写入：未开启，写入只按IP地址发送。程序无法放弃其权限</source>
   <translation>Writes by MAC address: off, writes go by IP address alone. The program could not drop its capabilities</translation>
  </message>
  <message>
   <source>按MAC地址写入：未开启，写入只按IP地址发送。没有可打开的带IPv4地址的网络接口</source>
   <translation>Writes by MAC address: off, writes go by IP address alone. No network interface with an IPv4 address could be opened</translation>
  </message>
  <message>
   <source>计划中的IP地址已被其他设备占用，请修改起始IP地址!</source>
   <translation>A planned IP address is held by another device: change the start IP address!</translation>
  </message>
  <message>
   <source>IP地址已被其他设备（MAC %ls）占用</source>
   <translation>IP address held by another device (MAC %ls)</translation>
  </message>
  <message>
   <source>应答来自另一台设备（MAC %ls）：可能是克隆或冒充的设备</source>
   <translation>Answered from another device (MAC %ls): a clone or an impostor</translation>
  </message>
  <message>
   <source>IP地址与其他打印机相同：</source>
   <translation>IP address shared with:</translation>
  </message>
  <message>
   <source>MAC地址与其他打印机相同：</source>
   <translation>MAC address shared with:</translation>
  </message>
  <message>
   <source>打印机ID与其他打印机相同：</source>
   <translation>Printer ID shared with:</translation>
  </message>
  <message>
   <source>打印机：%d（%ls）</source>
   <translation>Printer %d (%ls)</translation>
  </message>
  <message>
   <source>另有 %d 台</source>
   <translation>and %d more</translation>
  </message>
  <message>
   <source>批量设置(&amp;B)...</source>
   <translation>&amp;Batch settings...</translation>
  </message>
  <message>
   <source>批量设置</source>
   <translation>Batch settings</translation>
  </message>
  <message>
   <source>起始IP地址(&amp;I):</source>
   <translation>Start &amp;IP address:</translation>
  </message>
  <message>
   <source>子网掩码(&amp;M):</source>
   <translation>Subnet &amp;mask:</translation>
  </message>
  <message>
   <source>网关(&amp;G):</source>
   <translation>&amp;Gateway:</translation>
  </message>
  <message>
   <source>DHCP(&amp;D)</source>
   <translation>&amp;DHCP</translation>
  </message>
  <message>
   <source>起始ID(&amp;N):</source>
   <translation>S&amp;tart ID:</translation>
  </message>
  <message>
   <source>密码(&amp;P):</source>
   <translation>&amp;Password:</translation>
  </message>
  <message>
   <source>DHCP开启时留空：各打印机保留原IP地址</source>
   <translation>Empty with DHCP on: each printer keeps its IP address</translation>
  </message>
  <message>
   <source>留空：各打印机保留原ID</source>
   <translation>Empty: each printer keeps its ID</translation>
  </message>
  <message>
   <source>更改预览(&amp;V):</source>
   <translation>Pre&amp;view of the changes:</translation>
  </message>
  <message>
   <source>进度</source>
   <translation>Progress</translation>
  </message>
  <message>
   <source>状态</source>
   <translation>State</translation>
  </message>
  <message>
   <source>应用(&amp;A)</source>
   <translation>&amp;Apply</translation>
  </message>
  <message>
   <source>取消</source>
   <translation>Cancel</translation>
  </message>
  <message>
   <source>打印机ID</source>
   <translation>Printer ID</translation>
  </message>
  <message>
   <source>IP地址</source>
   <translation>IP address</translation>
  </message>
  <message>
   <source>子网掩码</source>
   <translation>Subnet mask</translation>
  </message>
  <message>
   <source>网关</source>
   <translation>Gateway</translation>
  </message>
  <message>
   <source>结果</source>
   <translation>Result</translation>
  </message>
  <message>
   <source>开</source>
   <translation>on</translation>
  </message>
  <message>
   <source>关</source>
   <translation>off</translation>
  </message>
  <message>
   <source>从起始IP地址起，子网内没有足够的空闲地址分配给所选的打印机!</source>
   <translation>From the start IP address on, the subnet has not enough free addresses for the selected printers!</translation>
  </message>
  <message>
   <source>从起始ID起，没有足够的ID分配给所选的打印机!</source>
   <translation>From the start ID on, there are not enough IDs for the selected printers!</translation>
  </message>
  <message>
   <source>计划中的IP地址或ID与其他打印机冲突，请修改起始IP地址或起始ID!</source>
   <translation>A planned IP address or ID is another printer&apos;s: change the start IP address or the start ID!</translation>
  </message>
  <message>
   <source>所选的打印机已经是这些设置，无需更改!</source>
   <translation>The selected printers have these settings already: nothing to change!</translation>
  </message>
  <message>
   <source>将更改</source>
   <translation>will change</translation>
  </message>
  <message>
   <source>无需更改</source>
   <translation>unchanged</translation>
  </message>
  <message>
   <source>IP地址冲突</source>
   <translation>IP address conflict</translation>
  </message>
  <message>
   <source>ID冲突</source>
   <translation>ID conflict</translation>
  </message>
  <message>
   <source>已确认，但搜索未见新设置</source>
   <translation>confirmed, but the search did not show the new settings</translation>
  </message>
  <message>
   <source>等待发送</source>
   <translation>waiting</translation>
  </message>
  <message>
   <source>已发送</source>
   <translation>sent</translation>
  </message>
  <message>
   <source>已更改</source>
   <translation>changed</translation>
  </message>
  <message>
   <source>没有回应</source>
   <translation>no answer</translation>
  </message>
  <message>
   <source>未发送</source>
   <translation>not sent</translation>
  </message>
  <message>
   <source>已取消：正在等待已发送的请求…</source>
   <translation>Cancelled: waiting for the requests already sent…</translation>
  </message>
  <message>
   <source>已更改 %d，未核实 %d，被拒绝 %d，没有回应 %d，未发送 %d</source>
   <translation>%d changed, %d not verified, %d refused, %d not answered, %d not sent</translation>
  </message>
  <message>
   <source>更改历史(&amp;H)...</source>
   <translation>Change &amp;history...</translation>
  </message>
  <message>
   <source>更改历史</source>
   <translation>Change history</translation>
  </message>
  <message>
   <source>更改记录</source>
   <translation>Changes</translation>
  </message>
  <message>
   <source>打印机(&amp;P):</source>
   <translation>&amp;Printer:</translation>
  </message>
  <message>
   <source>按打印机ID、IP地址或MAC地址筛选</source>
   <translation>Filter by printer ID, IP address or MAC address</translation>
  </message>
  <message>
   <source>撤销(&amp;U)</source>
   <translation>&amp;Undo</translation>
  </message>
  <message>
   <source>撤销所选更改</source>
   <translation>Undo the selected change</translation>
  </message>
  <message>
   <source>序号</source>
   <translation>Entry</translation>
  </message>
  <message>
   <source>时间</source>
   <translation>Time</translation>
  </message>
  <message>
   <source>操作者</source>
   <translation>By</translation>
  </message>
  <message>
   <source>程序</source>
   <translation>Program</translation>
  </message>
  <message>
   <source>打印机</source>
   <translation>Printer</translation>
  </message>
  <message>
   <source>更改</source>
   <translation>Change</translation>
  </message>
  <message>
   <source>密码</source>
   <translation>password</translation>
  </message>
  <message>
   <source>更改(&amp;C)</source>
   <translation>&amp;Changes</translation>
  </message>
  <message>
   <source>监视事件(&amp;E)</source>
   <translation>Watch &amp;events</translation>
  </message>
  <message>
   <source>监视到的事件</source>
   <translation>Events the watch saw</translation>
  </message>
  <message>
   <source>事件</source>
   <translation>Event</translation>
  </message>
  <message>
   <source>详情</source>
   <translation>Details</translation>
  </message>
  <message>
   <source>出现</source>
   <translation>appeared</translation>
  </message>
  <message>
   <source>设置改变</source>
   <translation>changed</translation>
  </message>
  <message>
   <source>消失</source>
   <translation>gone</translation>
  </message>
  <message>
   <source>重新出现</source>
   <translation>back</translation>
  </message>
  <message>
   <source>冲突开始</source>
   <translation>conflict began</translation>
  </message>
  <message>
   <source>冲突结束</source>
   <translation>conflict ended</translation>
  </message>
  <message>
   <source>未知</source>
   <translation>unknown</translation>
  </message>
  <message>
   <source>已确认</source>
   <translation>confirmed</translation>
  </message>
  <message>
   <source>已验证</source>
   <translation>verified</translation>
  </message>
  <message>
   <source>被拒绝</source>
   <translation>refused</translation>
  </message>
  <message>
   <source>无回应</source>
   <translation>unanswered</translation>
  </message>
  <message>
   <source>发送失败</source>
   <translation>send failed</translation>
  </message>
  <message>
   <source>（撤销 %lld）</source>
   <translation> (undoes %lld)</translation>
  </message>
  <message>
   <source>更改记录已关闭（VORNEL_JOURNAL=off），没有历史可显示。</source>
   <translation>The journal is off (VORNEL_JOURNAL=off): there is no history to show.</translation>
  </message>
  <message>
   <source>无法读取更改记录：</source>
   <translation>Cannot read the journal: </translation>
  </message>
  <message>
   <source>打印机当前的密码:</source>
   <translation>The printer&apos;s current password:</translation>
  </message>
  <message>
   <source>没有选择要撤销的更改!</source>
   <translation>No change selected to undo!</translation>
  </message>
  <message>
   <source>密码的更改不能撤销!</source>
   <translation>A password change cannot be undone!</translation>
  </message>
  <message>
   <source>这次更改没有生效，无需撤销!</source>
   <translation>This change never took effect: nothing to undo!</translation>
  </message>
  <message>
   <source>这次更改没有改变任何设置，无需撤销!</source>
   <translation>This change changed nothing: nothing to undo!</translation>
  </message>
  <message>
   <source>列表中没有这台打印机，请先搜索!</source>
   <translation>This printer is not in the list: search first!</translation>
  </message>
  <message>
   <source>列表中有多台打印机使用这个MAC地址，未发送!</source>
   <translation>Several listed printers have this MAC address; nothing was sent!</translation>
  </message>
  <message>
   <source>打印机的设置已不是这次更改后的样子，未发送!</source>
   <translation>The printer no longer shows what this change left; nothing was sent!</translation>
  </message>
  <message>
   <source>要恢复的IP地址已被列表中另一台打印机使用，未发送!</source>
   <translation>Another listed printer has the IP address to go back to; nothing was sent!</translation>
  </message>
   <message>
   <source>IP地址 %ls 已被网络上另一台设备（MAC %ls）占用，未发送!</source>
   <translation>IP address %ls is held on the link by another device (MAC %ls): nothing was sent!</translation>
  </message>
  <message>
   <source>IP地址 %ls 已被另一台打印机使用（%ls），未发送!</source>
   <translation>IP address %ls is another printer's (%ls): nothing was sent!</translation>
  </message>
  <message>
   <source>MAC地址 %ls 已被另一台打印机使用（%ls），未发送!</source>
   <translation>MAC address %ls is another printer's (%ls): nothing was sent!</translation>
  </message>
  <message>
   <source>%ls 台打印机都使用IP地址 %ls，无法按地址区分，每台都会接受这次更改，未发送!请逐台连接，分别设置各自的地址。</source>
   <translation>%ls printers answer from IP address %ls and cannot be told apart by address: each would take the change, so nothing was sent! Connect them one at a time to give each its own address.</translation>
  </message>
  <message>
   <source>计划中的打印机地址互相交换（%ls），而子网内没有空闲地址可以周转，未发送!</source>
   <translation>The plan moves printers round in a circle (%ls) and no address of their subnet is free to go through: nothing was sent!</translation>
  </message>
</context>
 <context>
  <name>res</name>
  <message>
   <source>Vornel，1.0 版</source>
   <translation>Vornel, version 1.0</translation>
  </message>
  <message>
   <source>局域网打印机网络参数设置工具</source>
   <translation>LAN printer network settings tool</translation>
  </message>
  <message>
   <source>确定</source>
   <translation>OK</translation>
  </message>
  <message>
   <source>搜索打印机</source>
   <translation>Search printers</translation>
  </message>
  <message>
   <source>退出</source>
   <translation>Exit</translation>
  </message>
  <message>
   <source>设置打印机</source>
   <translation>Set printer</translation>
  </message>
  <message>
   <source>修改密码</source>
   <translation>Change password</translation>
  </message>
  <message>
   <source>取消</source>
   <translation>Cancel</translation>
  </message>
  <message>
   <source>设备ID：</source>
   <translation>Printer ID:</translation>
  </message>
  <message>
   <source>IP地址：</source>
   <translation>IP address:</translation>
  </message>
  <message>
   <source>子网掩码：</source>
   <translation>Subnet mask:</translation>
  </message>
  <message>
   <source>网关：</source>
   <translation>Gateway:</translation>
  </message>
  <message>
   <source>MAC地址：</source>
   <translation>MAC address:</translation>
  </message>
  <message>
   <source>密码：</source>
   <translation>Password:</translation>
  </message>
  <message>
   <source>使用DHCP分配IP</source>
   <translation>Use DHCP for the IP address</translation>
  </message>
  <message>
   <source>原密码：</source>
   <translation>Old password:</translation>
  </message>
  <message>
   <source>新密码：</source>
   <translation>New password:</translation>
  </message>
  <message>
   <source>新密码确认：</source>
   <translation>Confirm:</translation>
  </message>
  <message>
   <source>关于 Vornel</source>
   <translation>About Vornel</translation>
  </message>
  <message>
   <source>参数设置</source>
   <translation>Printer settings</translation>
  </message>
  <message>
   <source>关于 Vornel(&amp;A)...</source>
   <translation>&amp;About Vornel...</translation>
  </message>
 </context>
 <context>
  <name>CVornelDlg</name>
  <message>
   <source>打印机ID</source>
   <translation>Printer ID</translation>
  </message>
  <message>
   <source>IP地址</source>
   <translation>IP address</translation>
  </message>
  <message>
   <source>MAC地址</source>
   <translation>MAC address</translation>
  </message>
 </context>
</TS>

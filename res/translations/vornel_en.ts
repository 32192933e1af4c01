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
   <source>打印机：%d（%ls）的回应丢失，新密码可能已经生效，请用新密码重试!</source>
   <translation>The answer from printer %d (%ls) was lost; the new password may already be in effect. Try again with the new password!</translation>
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
